// A text program for the terminal tests: it drives the host console and records the keys
// it reads, so the tests can work the real terminal without the installer.
//
//   console_probe keys LOG [END]    shows READY, then reads keys, appending each code as a
//                                   line to LOG and showing it on row 3, until F10; exit
//                                   code 0. At the end of the input: "EOF" in LOG, exit
//                                   code 4. END, how F10 ends it with the console alive:
//                                     exit     exit(5)
//                                     abort    abort()
//                                     throw    an exception nobody catches
//                                     restore  Restore, then the normal end
//                                     hold     (not at F10) after the first key, waits for
//                                              a signal before reading on; at the end of the
//                                              input it stays, showing "END n" on row 4
//                                              after each SIGCONT, until a signal ends it
//   console_probe ops FILE LOG      draws the screen operations of FILE (one a line:
//                                   "C" clear, "N" line end, "G x y", "W" and hex bytes,
//                                   "F" flush), then reads keys as above.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/dos/io_error.h"
#include "platform/input/dos_keys.h"
#include "platform/terminal/host_console.h"

namespace {

constexpr int kF10 = input::kExtendedKey + input::kScanF1 + 9;

void Log(const std::string& path, const std::string& line) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t n = write(fd, text.data(), text.size());
    close(fd);
}

bool Draw(terminal::Console& console, const std::string& opsFile) {
    std::ifstream in(opsFile);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string op;
        words >> op;
        if (op == "C") {
            console.ClearScreen();
        } else if (op == "N") {
            console.NewLine();
        } else if (op == "G") {
            int x = 0, y = 0;
            words >> x >> y;
            console.GotoXY(x, y);
        } else if (op == "F") {
            console.Flush();
        } else if (op == "W") {
            std::string bytes;
            unsigned value = 0;
            while (words >> std::hex >> value)
                bytes += static_cast<char>(value);
            console.Write(bytes);
        }
    }
    return true;
}

// Signals a "hold" probe takes only while it waits for them.
sigset_t HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGHUP);
    sigaddset(&held, SIGCONT);
    return held;
}

int ReadKeys(terminal::HostConsole& console, const std::string& log, const std::string& end,
             const sigset_t& unheld) {
    try {
        for (bool first = true;; first = false) {
            const int key = console.ReadKey();
            Log(log, std::to_string(key));
            console.GotoXY(1, 3);
            console.Write("KEY " + std::to_string(key) + "     ");
            if (end == "hold" && first) {
                console.Flush();
                sigsuspend(&unheld);
            }
            if (key == kF10) {
                if (end == "exit") std::exit(5);
                if (end == "abort") std::abort();
                if (end == "throw") throw std::runtime_error("nobody catches this");
                if (end == "restore") console.Restore();
                return 0;
            }
        }
    } catch (const dos::IoError&) {
        Log(log, "EOF");
        for (int n = 1; end == "hold"; ++n) {
            console.GotoXY(1, 4);
            console.Write("END " + std::to_string(n));
            console.Flush();
            sigsuspend(&unheld);
        }
        return 4;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string end = mode == "keys" && argc > 3 ? argv[3] : "";
    sigset_t unheld;
    sigprocmask(SIG_SETMASK, nullptr, &unheld);
    if (end == "hold") {
        const sigset_t held = HeldSignals();
        sigprocmask(SIG_BLOCK, &held, nullptr);
    }
    if (mode == "keys" && argc >= 3) {
        terminal::HostConsole console;
        console.ClearScreen();
        console.Write("READY");
        console.NewLine();
        return ReadKeys(console, argv[2], end, unheld);
    }
    if (mode == "ops" && argc >= 4) {
        terminal::HostConsole console;
        if (!Draw(console, argv[2])) return 2;
        return ReadKeys(console, argv[3], "", unheld);
    }
    return 2;
}
