// volnkins: the installer on the host's terminal. It takes no arguments and always ends
// with exit code 0; when it stops early, standard error says why.

#include <exception>
#include <filesystem>
#include <iostream>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"
#include "platform/terminal/host_console.h"
#include "volnkins/installer.h"

namespace {

void ReportStop(const dos::IoError& error) {
    if (error.FileName() == "CON")
        std::cerr << "volnkins: stopped: the keyboard input ended (the terminal was closed)\n";
    else
        std::cerr << "volnkins: stopped: " << error.what() << '\n';
}

}  // namespace

int main() {
    try {
        terminal::HostConsole console;
        try {
            dos::FileSystem files;
            dos::HostProcessRunner runner;
            const std::filesystem::path own = dos::OwnDirectory();
            volnkins::Installer installer(console, files, runner,
                                          own.empty() ? own : own / "doscmd");
            installer.Run();
        } catch (const dos::IoError& error) {
            console.Restore();
            ReportStop(error);
        } catch (const std::exception& error) {
            console.Restore();
            std::cerr << "volnkins: stopped: " << error.what() << '\n';
        }
    } catch (const std::exception& error) {
        std::cerr << "volnkins: stopped: " << error.what() << '\n';
    }
    return 0;
}
