#include "volink/model/print_dominance.h"

#include <functional>
#include <string>

#include "platform/dos/io_error.h"
#include "volink/model/dominance_lines.h"
#include "volink/model/model_files.h"

namespace model {
namespace {

int PrintModelText(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                   std::ostream& err,
                   const std::function<std::string(const AhpHierarchy&)>& format) {
    LoadResult loaded = LoadModel(fs, fileName);
    switch (loaded.status) {
        case LoadStatus::kNotFound:
            err << NotFoundMessage(fileName) << '\n';
            return 1;
        case LoadStatus::kNoHierarchy:
            err << "File \"" << fileName << "\" holds no hierarchy.\n";
            return 1;
        case LoadStatus::kLoaded:
            break;
    }
    out << format(*loaded.hierarchy);
    out.flush();
    if (!out) throw dos::IoError(dos::kDiskWriteError, "");
    return 0;
}

}  // namespace

int PrintDominance(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                   std::ostream& err) {
    return PrintModelText(fs, fileName, out, err, FormatDominanceLines);
}

int PrintRules(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
               std::ostream& err) {
    return PrintModelText(fs, fileName, out, err, FormatRulesLines);
}

}  // namespace model
