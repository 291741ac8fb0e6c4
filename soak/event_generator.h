#pragma once
// The soak's pseudo-random user: one event-script line at a time, weighted towards the
// command buttons, the weights panel, the elements of the hierarchy page and the bound
// ends of the comparison page, mixed with drags, keys, typed names, waits and clicks
// anywhere (off the screen too). The same seed gives the same lines for the same program.

#include <cstdint>
#include <deque>
#include <string>

#include "volink/shell/program.h"

namespace soak {

// splitmix64: small, fast and the same on every platform.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

  private:
    std::uint64_t state_;
};

class EventGenerator {
  public:
    explicit EventGenerator(std::uint64_t seed) : random_(seed) {}

    // The next line for the program as it stands. Queued lines come first; in escape mode
    // the line releases a held button, or presses ESC or n in turn, which ends every dialog.
    std::string Next(shell::Program& program);

    // Lines to give before any generated one, in order.
    void Queue(std::string line) { queued_.push_back(std::move(line)); }
    bool HasQueued() const { return !queued_.empty(); }
    void ClearQueue() { queued_.clear(); }
    bool escape = false;

  private:
    std::string Button(shell::Program& program);
    std::string WeightsPanel();
    std::string OnElement(shell::Program& program);
    std::string OnComparisonRow(shell::Program& program);
    std::string NewElementClick();
    std::string Key();
    std::string Type();
    std::string Anywhere();
    std::string Side() { return random_.Chance(65) ? "left" : "right"; }

    Random random_;
    std::uint64_t escapes_ = 0;
    std::deque<std::string> queued_;
};

}  // namespace soak
