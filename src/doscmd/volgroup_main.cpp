// volgroup: runs the group cycle in the current directory (the VOLINK directory): volink
// with the given options and DOS parameters, then TAVCONV.BAT for as long as volink leaves
// one that is not empty.

#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "doscmd/group_cycle.h"
#include "platform/dos/ending_signals.h"
#include "platform/dos/file_system.h"
#include "platform/dos/insufficient_memory.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"

namespace {

constexpr const char* kUsage =
    "usage: volgroup [volink options] [file [rate pausedrate param ...]]\n"
    "Runs volink in the current directory, its installation, with the options and\n"
    "parameters given, then TAVCONV.BAT with doscmd after every run for as long as\n"
    "volink leaves one that is not empty. volink --help lists the options.\n";

}  // namespace

int main(int argc, char** argv) {
    dos::EndCleanlyOnSignals();  // ends the running volink or doscmd, and so the cycle
    // Everything else goes to volink, whose own --help would describe volink alone.
    if (argc >= 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage << std::flush;
        return std::cout ? 0 : 1;
    }
    try {
        const std::filesystem::path dir = dos::OwnDirectory();
        if (dir.empty()) {
            std::cerr << "volgroup: cannot find the directory of its own executable\n";
            return 1;
        }
        doscmd::CycleSettings settings;
        settings.volink = dir / "volink";
        settings.doscmd = dir / "doscmd";
        settings.volinkArguments.assign(argv + 1, argv + argc);
        dos::FileSystem files;
        dos::HostProcessRunner runner;
        return doscmd::RunGroupCycle(files, runner, settings, std::cerr);
    } catch (const dos::IoError& error) {
        std::cerr << "volgroup: " << error.what() << '\n';
        return error.Code();
    } catch (const std::bad_alloc&) {
        return dos::ReportInsufficientMemory("volgroup");
    }
}
