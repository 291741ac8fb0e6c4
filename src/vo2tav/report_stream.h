#pragma once
// The report stream: standard error, or the -r report file once it has been created.

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"

namespace vo2tav {

class ReportStream {
  public:
    explicit ReportStream(std::FILE* standardError) : err_(standardError) {}

    // Creates the report file (replacing an existing one when the run completes) and makes
    // it the stream. False when it cannot be created; the stream stays as it was.
    bool OpenFile(const dos::FileSystem& fs, std::string_view dosName);

    bool ToFile() const { return current_ != nullptr; }

    // Writes to the current stream. Throws dos::IoError when the report file cannot be written.
    void Write(std::string_view text);
    // Writes to standard error only.
    void WriteError(std::string_view text);

    // Puts every report file created in this run in place of the old one. Call once at the
    // end of the run, whatever its outcome.
    void Close();

  private:
    std::FILE* err_;
    std::vector<std::unique_ptr<dos::ReplacingFile>> files_;
    dos::ReplacingFile* current_ = nullptr;
};

}  // namespace vo2tav
