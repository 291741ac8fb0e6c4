/*
 * Takes a batch mode from a file name to printed text. LoadForBatch yields a model or writes one
 * line to err; PrintModelText applies the given formatter and turns the outcome into an exit
 * status.
 */
#include "volink/model/print_weights.h"

#include "platform/dos/io_error.h"
#include "volink/model/model_files.h"
#include "volink/model/weights_lines.h"

namespace model {

std::unique_ptr<AhpHierarchy> LoadForBatch(const dos::FileSystem& fs, std::string_view fileName,
                                           std::ostream& err) {
    LoadResult loaded = LoadModel(fs, fileName);
    switch (loaded.status) {
        case LoadStatus::kNotFound:
            err << NotFoundMessage(fileName) << '\n';
            return nullptr;
        case LoadStatus::kNoHierarchy:
            err << "File \"" << fileName << "\" holds no hierarchy.\n";
            return nullptr;
        case LoadStatus::kLoaded:
            break;
    }
    // A member of a local is not moved implicitly on return, and a unique_ptr cannot be copied, so
    // the move is spelled out.
    return std::move(loaded.hierarchy);
}

int PrintModelText(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                   std::ostream& err, std::string (*format)(const AhpHierarchy&)) {
    const std::unique_ptr<AhpHierarchy> hierarchy = LoadForBatch(fs, fileName, err);
    if (!hierarchy) return 1;
    out << format(*hierarchy);
    // Flushing first lets a buffered write fail before the stream is tested; otherwise a failed
    // write could still end in status 0.
    out.flush();
    if (!out) throw dos::IoError(dos::kDiskWriteError, "");
    return 0;
}

int PrintWeights(const dos::FileSystem& fs, std::string_view fileName, std::ostream& out,
                 std::ostream& err) {
    return PrintModelText(fs, fileName, out, err, FormatWeightsLines);
}

}  // namespace model
