#pragma once
// The one exception type of the package: a fatal input/output error. It is thrown where
// the programs stop at once on a failed read or write; each program's main prints the
// report and exits with the error number. A write whose failure can be refused without
// losing the user's work (a model, the weights file, group files and settings) catches it
// where it happens, and the converter catches it to end its report before passing it on.

#include <stdexcept>
#include <string>
#include <utility>

namespace dos {

// The classic runtime error numbers; the exit code of a program stopped by the error.
enum IoErrorCode : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kAccessDenied = 5,
    kDiskReadError = 100,
    kDiskWriteError = 101,
    kFileNotOpen = 103,
    kInvalidNumericFormat = 106,
};

class IoError : public std::runtime_error {
  public:
    IoError(int code, std::string fileName)
        : std::runtime_error(Describe(code, fileName)),
          code_(code),
          fileName_(std::move(fileName)) {}

    int Code() const { return code_; }
    const std::string& FileName() const { return fileName_; }

    // The report line main prints, for example "Runtime error 106 (invalid numeric
    // format) in file MODEL.TAV".
    static std::string Describe(int code, const std::string& fileName) {
        std::string text = "Runtime error " + std::to_string(code) + " (" + CodeText(code) + ")";
        if (!fileName.empty()) text += " in file " + fileName;
        return text;
    }

    static const char* CodeText(int code) {
        switch (code) {
            case kFileNotFound:
                return "file not found";
            case kPathNotFound:
                return "path not found";
            case kAccessDenied:
                return "file access denied";
            case kDiskReadError:
                return "disk read error";
            case kDiskWriteError:
                return "disk write error";
            case kFileNotOpen:
                return "file not open";
            case kInvalidNumericFormat:
                return "invalid numeric format";
            default:
                return "input/output error";
        }
    }

  private:
    int code_;
    std::string fileName_;
};

}  // namespace dos
