#pragma once
// A headless host whose events come from a source asked for one script line at a time,
// paced exactly as the event-script host paces a script: the lines it was given, saved
// as a script, replay the same run under `volink --headless --script`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/backends/headless/script.h"
#include "platform/host/host.h"

namespace soak {

class SoakHost : public input::Host {
  public:
    // `next` gives the next script line (one command); it is called only when the host
    // would apply the next step of a script.
    explicit SoakHost(std::function<std::string()> next) : next_(std::move(next)) {}

    std::uint64_t Milliseconds() const override { return clock_; }
    int SecondOfMinute() const override { return static_cast<int>((clock_ / 1000) % 60); }

    // The lines applied so far, one per line: an event script.
    const std::string& Log() const { return log_; }
    std::uint64_t Events() const { return events_; }
    // True while a drag's moves are still being applied.
    bool Dragging() const { return drag_.has_value(); }

  protected:
    void Pump(bool asks) override;

  private:
    bool Consumed() const;
    void Step();
    void Apply(const backends::ScriptCommand& cmd);
    void DragStep();

    std::function<std::string()> next_;
    std::string log_;
    std::uint64_t events_ = 0;
    std::uint64_t clock_ = 0;
    int stalled_ = 0;
    std::optional<backends::ScriptCommand> drag_;
    int dragStep_ = 0;
    bool awaitingRead_ = false;
    std::uint64_t readsMark_ = 0;
};

}  // namespace soak
