// doscmd: the command processor of the update cycle. "doscmd FILE.BAT" runs a batch;
// "doscmd /C copy NAME DIR" is the installer's copy.

#include <signal.h>

#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "doscmd/command_processor.h"
#include "doscmd/pending_file.h"
#include "platform/dos/file_system.h"
#include "platform/dos/insufficient_memory.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"

namespace {

// A signal that ends doscmd while a program writes into a pending file must not leave the
// hidden temporary file in the target's directory; the signal then ends doscmd as it would
// have, so that whoever started it sees how it ended.
extern "C" void RemoveTemporaryAndDie(int signal) {
    doscmd::PendingFile::RemoveCurrentTemporary();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void RemoveTemporaryOnSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        // A signal ignored by whoever started doscmd (nohup, a background job) stays so.
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = RemoveTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RemoveTemporaryOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        dos::FileSystem files;
        dos::HostProcessRunner runner;
        doscmd::CommandProcessor processor(files, runner, dos::OwnDirectory(), std::cout,
                                           std::cerr);
        if (!args.empty() && (args[0] == "/C" || args[0] == "/c"))
            return processor.RunCommand({args.begin() + 1, args.end()});
        if (args.size() == 1 && !args[0].starts_with("/")) return processor.RunBatch(args[0]);
        std::cerr << "usage: doscmd FILE.BAT\n"
                     "       doscmd /C copy NAME DIR\n";
        return 1;
    } catch (const dos::IoError& error) {
        std::cerr << "doscmd: " << error.what() << '\n';
        return error.Code();
    } catch (const std::bad_alloc&) {
        return dos::ReportInsufficientMemory("doscmd");
    }
}
