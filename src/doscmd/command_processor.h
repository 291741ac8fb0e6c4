#pragma once
// The command processor: runs a batch file line by line, and the installer's "/C copy".
// Programs are started through a dos::ProcessRunner, never through a host shell, so no
// text of a batch line is interpreted by anything but this processor and the program.

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "doscmd/batch_line.h"
#include "platform/dos/file_system.h"
#include "platform/dos/process.h"

namespace doscmd {

class CommandProcessor {
  public:
    // installDir holds the installed programs a name without a file falls back to (the
    // directory of doscmd's own executable); empty: no fallback. Echoed lines and the
    // output of echo and cd go to out; diagnostics go to err.
    CommandProcessor(dos::FileSystem& files, dos::ProcessRunner& runner,
                     std::filesystem::path installDir, std::ostream& out, std::ostream& err);

    // Runs the batch file (a DOS name; ".BAT" is added to a name without an extension when
    // the name as written is not found; a UTF-8 byte-order mark before its first line is
    // skipped). With echo on, each line is echoed with its control bytes in caret notation.
    // A line that cannot be run gets a message naming the file and the line, and the batch
    // goes on. A program that resolves to a batch file takes over from the rest of this one
    // (more than 100 handovers in a row without a program run in between, where one that
    // could not start does not count, stop the batch with a message). "> FILE" replaces
    // FILE only with the output of a program that exited with 0 and wrote something;
    // otherwise FILE stays as it was (with a note), or is made empty when there was none.
    // The exit status: the exit code of the last program run (128 + signal for one killed
    // by a signal); 1 when the last line that did anything failed or was refused; 0 when
    // nothing ran. A missing batch file gives 1.
    int RunBatch(std::string_view dosName);

    // The words after "/C": only "copy NAME DIR" is run (the words are joined and split at
    // blanks again, so one argument "copy A B" works too); anything else is refused with 1.
    int RunCommand(const std::vector<std::string>& words);

    // Copies the file source (a DOS name) into the directory dir under its own name,
    // replacing an existing file only when the copy is complete. Prints "        1 file(s)
    // copied" and gives 0; 1 after a message for a missing source or directory.
    int Copy(std::string_view source, std::string_view dir);

    bool EchoOn() const { return echo_; }

  private:
    struct Place {
        std::string batch;  // the batch file's name, for messages
        std::size_t line;   // 1-based
    };
    // Runs one parsed line; a batch file that takes over is put into next.
    int Execute(const BatchCommand& command, const Place& place, int status,
                std::string& nextBatch);
    int RunProgram(const BatchCommand& command, const Place& place, std::string& nextBatch);
    void Note(const Place& place, std::string_view message);

    dos::FileSystem& files_;
    dos::ProcessRunner& runner_;
    std::filesystem::path installDir_;
    std::ostream& out_;
    std::ostream& err_;
    bool echo_ = true;
    long programsRun_ = 0;
};

}  // namespace doscmd
