/*
 * Routes report text to the newest report file, or to standard error while there is none, and
 * holds every file opened until Close commits them.
 */
#include "vo2tav/report_stream.h"

namespace vo2tav {

bool ReportStream::OpenFile(const dos::FileSystem& fs, std::string_view dosName) {
    auto file = std::make_unique<dos::ReplacingFile>();
    if (!file->Open(fs, dosName)) return false;
    current_ = file.get();
    files_.push_back(std::move(file));
    return true;
}

void ReportStream::Write(std::string_view text) {
    if (current_) {
        current_->Write(text);
    } else {
        WriteError(text);
    }
}

void ReportStream::WriteError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), err_);
    std::fflush(err_);
}

void ReportStream::Close() {
    for (auto& file : files_)
        file->Commit();
    files_.clear();
    // It pointed into files_, so later writes must fall back to standard error.
    current_ = nullptr;
}

}  // namespace vo2tav
