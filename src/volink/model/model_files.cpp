/*
 * Connects the DOS file services to the reader and writer of model text. Loading passes the open
 * file through a small adapter to ReadTav and reports the outcome as a status; saving formats the
 * whole hierarchy and writes it through a replacing file.
 */
#include "volink/model/model_files.h"

#include "platform/dos/io_error.h"
#include "platform/dos/read_file.h"
#include "volink/model/tav_reader.h"
#include "volink/model/tav_writer.h"

namespace model {

namespace {

class FileSource : public TavSource {
  public:
    explicit FileSource(dos::FileReader& file) : file_(file) {}
    std::size_t Read(char* buffer, std::size_t size) override { return file_.Read(buffer, size); }
    std::uint64_t SkipZeros() override { return file_.SkipHole(); }

  private:
    // Borrowed, so the reader must outlive this source.
    dos::FileReader& file_;
};

}  // namespace

LoadResult LoadModel(const dos::FileSystem& fs, std::string_view fileName) {
    // Read a piece at a time: what reading costs is the hierarchy, not the file's size.
    dos::FileReader file;
    if (!file.Open(fs, fileName)) return {LoadStatus::kNotFound, nullptr};
    FileSource source(file);
    auto hierarchy = ReadTav(source, std::string(fileName));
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
        // A failed Open gives no reason, so the code is chosen here: a name that resolves for
        // creation means access denied (5), otherwise the path is missing (3).
        int code = fs.ResolveForCreate(fileName) ? dos::kAccessDenied : dos::kPathNotFound;
        throw dos::IoError(code, std::string(fileName));
    }
    out.Write(FormatTav(hierarchy, fileName));
    // An exception while formatting or writing skips this call, so the old file stays.
    out.Commit();
}

}  // namespace model
