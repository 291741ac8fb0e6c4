/*
 * Sends text and line ends to both the screen and the transcript, while cursor moves change the
 * screen alone and leave no trace in the transcript.
 */
#include "platform/terminal/memory_console.h"

#include "platform/dos/io_error.h"

namespace terminal {

void MemoryConsole::Type(std::string_view typed) {
    // The unsigned char step keeps codes above 127 from becoming negative keys where char is
    // signed.
    for (char c : typed)
        keys_.push_back(static_cast<unsigned char>(c));
}

void MemoryConsole::ClearScreen() {
    screen_.Clear();
    transcript_ += '\f';
}

void MemoryConsole::GotoXY(int x, int y) {
    screen_.GotoXY(x, y);
}

void MemoryConsole::Write(std::string_view text) {
    screen_.Write(text);
    transcript_ += text;
}

void MemoryConsole::NewLine() {
    screen_.NewLine();
    transcript_ += '\n';
}

int MemoryConsole::ReadKey() {
    screensAtKeys_.push_back(screen_.Text());
    if (keys_.empty()) throw dos::IoError(dos::kDiskReadError, "CON");
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace terminal
