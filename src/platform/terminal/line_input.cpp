// Line input as DOS gave it to text programs.

#include <string>

#include "platform/input/dos_keys.h"
#include "platform/terminal/console.h"

namespace terminal {

std::string ReadLine(Console& console, std::size_t maxLength) {
    std::string line;
    for (;;) {
        const int key = console.ReadKey();
        if (key == input::kKeyEnter) break;
        if (key == input::kKeyBackspace) {
            if (line.empty()) continue;
            line.pop_back();
            // Back over the character, blank it, and back again; at column 1 the character
            // stands at the end of the row above.
            const int x = console.WhereX(), y = console.WhereY();
            const int backX = x > 1 ? x - 1 : kColumns;
            const int backY = x > 1 ? y : y - 1;
            if (backY < 1) continue;
            console.GotoXY(backX, backY);
            console.Write(" ");
            console.GotoXY(backX, backY);
            continue;
        }
        if (key < 32 || key > 255 || line.size() >= maxLength) continue;
        const char c = static_cast<char>(key);
        line += c;
        console.Write(std::string_view(&c, 1));
    }
    console.NewLine();
    return line;
}

}  // namespace terminal
