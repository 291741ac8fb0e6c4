// doscmd: the command processor of the update cycle. "doscmd FILE.BAT" runs a batch;
// "doscmd /C copy NAME DIR" is the installer's copy.

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "doscmd/command_processor.h"
#include "platform/dos/ending_signals.h"
#include "platform/dos/file_system.h"
#include "platform/dos/insufficient_memory.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"

namespace {

constexpr const char* kUsage =
    "usage: doscmd FILE.BAT\n"
    "       doscmd /C copy NAME DIR\n";

}  // namespace

int main(int argc, char** argv) {
    // Ended by a signal, it ends the program it runs and removes a redirection's temporary
    // file first.
    dos::EndCleanlyOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--help") {
        std::cout << kUsage << std::flush;
        return std::cout ? 0 : 1;
    }
    try {
        dos::FileSystem files;
        dos::HostProcessRunner runner;
        doscmd::CommandProcessor processor(files, runner, dos::OwnDirectory(), std::cout,
                                           std::cerr);
        if (!args.empty() && (args[0] == "/C" || args[0] == "/c"))
            return processor.RunCommand({args.begin() + 1, args.end()});
        if (args.size() == 1 && !args[0].starts_with("/")) return processor.RunBatch(args[0]);
        std::cerr << kUsage;
        return 1;
    } catch (const dos::IoError& error) {
        std::cerr << "doscmd: " << error.what() << '\n';
        return error.Code();
    } catch (const std::bad_alloc&) {
        return dos::ReportInsufficientMemory("doscmd");
    }
}
