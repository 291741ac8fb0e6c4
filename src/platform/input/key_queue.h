#pragma once
// The keyboard buffer: the bytes a DOS program reads one at a time. Back-ends put keys in,
// the program takes them out through `Host`.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/input/dos_keys.h"

namespace input {

class KeyQueue {
  public:
    // Appends an ordinary character.
    void PushChar(std::uint8_t code) { bytes_.push_back(code); }
    // Appends an extended key: kExtendedPrefix, then the scan code, so a reader that got the
    // prefix always finds the scan code waiting.
    void PushExtended(std::uint8_t scanCode) {
        bytes_.push_back(kExtendedPrefix);
        bytes_.push_back(scanCode);
    }
    // True when a byte is waiting.
    bool Waiting() const { return !bytes_.empty(); }
    // The next byte; 0 when nothing is waiting (callers test `Waiting` first).
    std::uint8_t Pop() {
        if (bytes_.empty()) return 0;
        std::uint8_t code = bytes_.front();
        bytes_.pop_front();
        return code;
    }
    std::size_t Size() const { return bytes_.size(); }
    void Clear() { bytes_.clear(); }

  private:
    std::deque<std::uint8_t> bytes_;
};

}  // namespace input
