#pragma once
// One run of the converter: options, the members in name order, the optional widening,
// the TAV output. The state that lives for the run is this object.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/file_system.h"
#include "vo2tav/model_element.h"
#include "vo2tav/report_stream.h"

namespace vo2tav {

// Exit code after the usage text: no arguments means no model names, as for exit code 2.
inline constexpr int kUsageExitCode = 2;

class Converter {
  public:
    Converter(const dos::FileSystem& fs, std::FILE* out, std::FILE* err)
        : fs_(fs), out_(out), report_(err) {}

    // Runs the conversion for the arguments after the program name and returns the exit
    // code. Writes the result to out, the report to err or the report file. Throws
    // dos::IoError when a file cannot be read or written after it was opened; a report
    // file then ends with the error's report line.
    int Run(const std::vector<std::string>& args);

  private:
    int Convert(const std::vector<std::string>& args);
    int Fail(const std::string& message, int exitCode);
    int Finish(int exitCode);
    void WriteOut(const std::string& text);

    const dos::FileSystem& fs_;
    std::FILE* out_;
    ReportStream report_;
    bool extended_ = false;
    ConverterModel model_;
};

// The usage text, CR LF line ends.
std::string UsageText();

}  // namespace vo2tav
