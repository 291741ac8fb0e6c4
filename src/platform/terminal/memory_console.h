#pragma once
// A console in memory: the screen is a TextScreen and the keys come from a queue. Tests
// drive text-mode programs through it, and it keeps what they need to look at: everything
// written in order (a screen scrolls its past away) and the screen at every key wait.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/console.h"
#include "platform/terminal/text_screen.h"

namespace terminal {

class MemoryConsole final : public Console {
  public:
    // Keys to deliver, in order; bytes of `typed` are keys of those codes.
    void Type(std::string_view typed);
    void Key(int code) { keys_.push_back(code); }

    void ClearScreen() override;
    void GotoXY(int x, int y) override;
    int WhereX() const override { return screen_.X(); }
    int WhereY() const override { return screen_.Y(); }
    void Write(std::string_view text) override;
    void NewLine() override;
    void Flush() override {}
    // The next queued key; when none is left, throws as a closed terminal does.
    int ReadKey() override;

    const TextScreen& Screen() const { return screen_; }
    // Everything written since the start: line ends as "\n", a clear screen as "\f".
    const std::string& Transcript() const { return transcript_; }
    // The screen's Text() each time a key was asked for, the failed last ask included.
    const std::vector<std::string>& ScreensAtKeys() const { return screensAtKeys_; }
    std::size_t KeysLeft() const { return keys_.size(); }

  private:
    TextScreen screen_;
    std::deque<int> keys_;
    std::string transcript_;
    std::vector<std::string> screensAtKeys_;
};

}  // namespace terminal
