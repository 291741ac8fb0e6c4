/*
 * Moves models between disk and memory: loading reads the whole file before parsing it, and saving
 * formats the whole model into a replacement file that takes effect at Commit.
 */
#include "volink/model/model_files.h"

#include "platform/dos/io_error.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace model {

LoadResult LoadModel(const dos::FileSystem& fs, std::string_view fileName) {
    std::optional<std::string> text = fs.ReadFile(fileName);
    if (!text) return {LoadStatus::kNotFound, nullptr};
    auto hierarchy = ReadTav(*text, std::string(fileName));
    if (!hierarchy) return {LoadStatus::kNoHierarchy, nullptr};
    return {LoadStatus::kLoaded, std::move(hierarchy)};
}

std::string NotFoundMessage(std::string_view fileName) {
    return "File \"" + std::string(fileName) + "\" not found.";
}

void SaveModel(const dos::FileSystem& fs, std::string_view fileName,
               const AhpHierarchy& hierarchy) {
    dos::ReplacingFile out;
    if (!out.Open(fs, fileName)) {
        // Open reports only failure, so the name is resolved again to choose between the two error
        // codes.
        int code = fs.ResolveForCreate(fileName) ? dos::kAccessDenied : dos::kPathNotFound;
        throw dos::IoError(code, std::string(fileName));
    }
    out.Write(FormatTav(hierarchy, fileName));
    // Comes last, so an exception from formatting or writing leaves before the replacement
    // happens.
    out.Commit();
}

}  // namespace model
