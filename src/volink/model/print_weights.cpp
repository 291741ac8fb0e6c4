/*
 * Runs one load-and-print pass and turns the outcome into an exit status, keeping messages on err
 * so that out carries nothing but weights lines.
 */
#include "volink/model/print_weights.h"

#include <string>

#include "platform/dos/io_error.h"
#include "volink/model/model_files.h"
#include "volink/model/weights_lines.h"

namespace model {

int PrintWeights(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                 std::ostream& err) {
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
    out << FormatWeightsLines(*loaded.hierarchy);
    // Pushes buffered text out before the state is tested; otherwise a late write failure could
    // still end in status 0.
    out.flush();
    if (!out) throw dos::IoError(dos::kDiskWriteError, "");
    return 0;
}

}  // namespace model
