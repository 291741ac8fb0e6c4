/*
 * Runs one conversion from arguments to exit code. Options are taken first, then each named model
 * file is read into one shared model, the first setting it up and the later ones merging into it.
 * After that the model is extended if asked, turned into TAV text in memory and written out.
 * Ordinary failures leave through Fail with an exit code, while I/O and memory errors pass through
 * Run as exceptions.
 */
#include "vo2tav/converter.h"

#include <new>

#include "platform/dos/io_error.h"
#include "vo2tav/element_reader.h"
#include "vo2tav/extend_regions.h"
#include "vo2tav/lexer.h"
#include "vo2tav/name_source.h"
#include "vo2tav/status_text.h"
#include "vo2tav/tav_writer.h"

namespace vo2tav {

namespace {

constexpr std::size_t kReportNameLength = 80;

}  // namespace

std::string UsageText() {
    static constexpr const char* kLines[] = {
        "vo2tav: convert VORAN 3+ models to tavin format",
        "",
        "usage: vo2tav [-E][-rxxxx] [models] >output",
        "   'models' is a list of model file names",
        "   - wildcards are allowed in model names",
        "   - @xxxx can be used to read names from file xxxx",
        "   'output' is the output file name",
        "options:",
        "   -E use extended regions",
        "   -rxxxx direct output report to file xxx",
        "example:",
        "   'vo2tav -E tav a.mod b.mod c.mod >d.mod",
        "",
    };
    std::string text;
    for (const char* line : kLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Ends a run that failed for an ordinary reason. Without a report file, Write already goes to the
// error stream, so the second write is made only with one; otherwise the message would show twice.
int Converter::Fail(const std::string& message, int exitCode) {
    report_.Write(message);
    if (report_.ToFile()) report_.WriteError(message);
    return Finish(exitCode);
}

// The flush brings out errors of output still in the buffer, and ferror those of earlier writes.
// The throw lands in Run, which then ends a report file with the error.
int Converter::Finish(int exitCode) {
    // The output first: a report put in place before it failed would read as a success.
    if (std::fflush(out_) != 0 || std::ferror(out_)) throw dos::IoError(dos::kDiskWriteError, "");
    report_.Close();
    return exitCode;
}

int Converter::Run(const std::vector<std::string>& args) {
    try {
        return Convert(args);
    } catch (const dos::IoError& error) {
        // The report file of a run stopped by a fatal error ends with the error, as it
        // ends with the message of any other failure; main reports it on standard error.
        try {
            if (report_.ToFile()) {
                report_.Write(std::string(error.what()) + "\r\n");
                report_.Close();
            }
        } catch (const dos::IoError&) {
            // The report itself cannot be written: its old file stays.
        }
        // The inner handler is done by now, so this passes on the error that stopped the run, not
        // one from writing the report.
        throw;
    } catch (const std::bad_alloc&) {
        // As for a fatal error: an old report left in place would read as a success.
        try {
            if (report_.ToFile()) {
                report_.Write("vo2tav: insufficient memory\r\n");
                report_.Close();
            }
        } catch (const dos::IoError&) {
            // Its old file stays, as above.
        }
        throw;
    }
}

void Converter::WriteOut(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size())
        throw dos::IoError(dos::kDiskWriteError, "");
}

int Converter::Convert(const std::vector<std::string>& args) {
    if (args.empty()) {
        report_.WriteError(UsageText());
        return Finish(kUsageExitCode);
    }

    std::size_t first = 0;
    for (; first < args.size() && !args[first].empty() && args[first][0] == '-'; ++first) {
        const std::string& group = args[first];
        for (std::size_t k = 1; k < group.size(); ++k) {
            const char option = group[k];
            if (option == 'E' || option == 'e') {
                extended_ = true;
            } else if (option == 'R' || option == 'r') {
                // The name is the rest of the group, cut to 80 characters, so the scan of this
                // group ends here. "-Erout.txt" sets the extended option at k = 1 and opens
                // "out.txt" at k = 2; a bare "-r" gives an empty name.
                const std::string name = group.substr(k + 1, kReportNameLength);
                if (!report_.OpenFile(fs_, name)) {
                    report_.WriteError("vo2tav: cannot open report file\r\n");
                    return Finish(1);
                }
                break;
            } else {
                return Fail(std::string("vo2tav: unknown option ") + option + "\r\n", 1);
            }
        }
    }
    if (first == args.size()) return Fail("vo2tav: no model files given\r\n", 2);

    NameSource names(fs_,
                     std::vector<std::string>(args.begin() + static_cast<long>(first), args.end()));
    bool firstMember = true;
    for (;;) {
        NameSource::Next next = names.NextModelFile();
        if (next.failure) return Fail(next.failure->message, next.failure->exitCode);
        // Neither a failure nor a file means that the names are used up.
        if (!next.file) break;
        report_.Write("file " + next.file->name + "\r\n");
        std::string& text = next.file->text;
        ToTextMode(text);
        const int status = firstMember ? ReadFirstModel(text, model_) : MergeModel(text, model_);
        if (status == kNotModelFile)
            return Fail("vo2tav: " + next.file->name + " is not a VORAN model file\r\n", 3);
        if (status != kOk)
            return Fail("vo2tav: " + model_.statusText + " " + model_.currentElementName, 3);
        firstMember = false;
    }
    if (firstMember) return Finish(0);  // no name matched a file: nothing to write

    if (extended_) ExtendRegions(model_);
    std::string tav;
    const WriteResult written = WriteTav(model_, tav);
    // Written before the result is looked at, so the output keeps the text made up to the point
    // where the writer stopped; the message and exit code 1 follow.
    WriteOut(tav);
    if (!written.ok) return Fail(written.message, 1);
    if (written.droppedBounds > 0) {
        report_.Write("vo2tav: " + std::to_string(written.droppedBounds) +
                      " ratio bounds of 0 or below dropped\r\n");
    }
    return Finish(0);
}

}  // namespace vo2tav
