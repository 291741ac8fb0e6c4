// A text program for the terminal tests: it drives the host console and records the keys
// it reads, so the tests can work the real terminal without the installer.
//
//   console_probe keys LOG [exit]   shows READY, then reads keys, appending each code as a
//                                   line to LOG and showing it on row 3, until F10; exit
//                                   code 0 (with "exit": ends by exit(5) from inside, the
//                                   console still alive). At the end of the input: "EOF"
//                                   in LOG, exit code 4.
//   console_probe ops FILE LOG      draws the screen operations of FILE (one a line:
//                                   "C" clear, "N" line end, "G x y", "W" and hex bytes),
//                                   then reads keys as above.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dos/io_error.h"
#include "platform/terminal/host_console.h"

namespace {

constexpr int kF10 = terminal::kExtendedKey + 68;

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

int ReadKeys(terminal::Console& console, const std::string& log, bool endByExit) {
    try {
        for (;;) {
            const int key = console.ReadKey();
            Log(log, std::to_string(key));
            console.GotoXY(1, 3);
            console.Write("KEY " + std::to_string(key) + "     ");
            if (key == kF10) {
                if (endByExit) std::exit(5);
                return 0;
            }
        }
    } catch (const dos::IoError&) {
        Log(log, "EOF");
        return 4;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "keys" && argc >= 3) {
        terminal::HostConsole console;
        console.ClearScreen();
        console.Write("READY");
        console.NewLine();
        return ReadKeys(console, argv[2], argc > 3 && std::string(argv[3]) == "exit");
    }
    if (mode == "ops" && argc >= 4) {
        terminal::HostConsole console;
        if (!Draw(console, argv[2])) return 2;
        return ReadKeys(console, argv[3], false);
    }
    return 2;
}
