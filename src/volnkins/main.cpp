// volnkins: the installer on the host's terminal. It takes no arguments and ends with exit
// code 0, also when it stops early (standard error then says why), unless memory runs out.

#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/dos/file_system.h"
#include "platform/dos/insufficient_memory.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"
#include "platform/terminal/host_console.h"
#include "volnkins/installer.h"

namespace {

std::string StopReason(const dos::IoError& error) {
    if (error.FileName() == "CON")
        return "volnkins: stopped: the keyboard input ended (the terminal was closed)";
    return std::string("volnkins: stopped: ") + error.what();
}

// The source is the directory it was started in: outside every drive there is no DOS name
// for it, and the file layer would take a drive's root instead.
std::optional<std::string> NoSource(const dos::FileSystem& files) {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return "volnkins: stopped: the current directory cannot be read: " + ec.message();
    if (files.ToDosName(here)) return std::nullopt;
    return "volnkins: stopped: the current directory " + here.string() +
           " is on no drive; set VOLINK_DRIVE_X (X a drive letter) to a directory that holds it";
}

// The dialogue on the terminal; why it stopped early, or nothing when it ran to its end.
// The terminal is back as it was when this returns.
std::optional<std::string> RunOnTerminal(dos::FileSystem& files) {
    terminal::HostConsole console;
    try {
        dos::HostProcessRunner runner;
        const std::filesystem::path own = dos::OwnDirectory();
        volnkins::Installer installer(console, files, runner, own.empty() ? own : own / "doscmd");
        installer.Run();
        return std::nullopt;
    } catch (const dos::IoError& error) {
        return StopReason(error);
    } catch (const std::bad_alloc&) {
        throw;  // reported by main once the terminal is back
    } catch (const std::exception& error) {
        return std::string("volnkins: stopped: ") + error.what();
    }
}

constexpr const char* kUsage =
    "usage: volnkins\n"
    "Installs the package from the current directory (its distribution directory) into\n"
    "the directory you name, on an 80 x 25 terminal, asking for all it needs. Drive\n"
    "letters map to host directories through VOLINK_DRIVE_X.\n";

}  // namespace

int main(int argc, char** argv) {
    // Any other argument is ignored, as the installer always took none; the exit code is 0
    // here too.
    if (argc >= 2 && std::string_view(argv[1]) == "--help") {
        std::cout << kUsage << std::flush;
        return 0;
    }
    std::optional<std::string> stop;
    try {
        dos::FileSystem files;
        stop = NoSource(files);
        if (!stop) stop = RunOnTerminal(files);
    } catch (const std::bad_alloc&) {
        std::signal(SIGPIPE, SIG_IGN);
        return dos::ReportInsufficientMemory("volnkins");
    } catch (const std::exception& error) {
        stop = std::string("volnkins: stopped: ") + error.what();
    }
    if (stop) {
        // Standard error may be a pipe whose reader is gone; the exit code stays 0. Ignored
        // only now: a child inherits an ignored SIGPIPE, and the copies are all done.
        std::signal(SIGPIPE, SIG_IGN);
        std::cerr << *stop << std::endl;
    }
    return 0;
}
