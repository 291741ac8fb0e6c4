#pragma once
// The back-end without a window: the pages live only in memory, input comes from an event
// script (see script.h), and the clock is virtual.
//
// Pacing. At each input query at most one step of the script is applied, and only when
// everything earlier steps produced has been consumed: the key queue is empty, no press
// or release count waits to be read, a close request has been taken up
// (ClearCloseRequest), and, while a button is held, the program has asked for the pointer
// position (function 3) since the last step. When that does not happen
// within 1,000 queries, the next step is applied anyway. Each of move, down, up, click
// (move, press and release at once), key, type (all its characters at once), wait and
// shot is one step; a drag is a press at its start, then one step per move, then the
// release at its end. So a drag loop (ButtonStillDown) sees every position of a drag,
// and of down, move ..., up as well.
//
// End. Once the script has run out, the program may make 1,000 more input queries with
// the clock standing still; the query after that throws input::EndOfInput (exit status 3).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/headless/script.h"
#include "platform/graphics/screen.h"
#include "platform/host/host.h"

namespace backends {

inline constexpr int kStallQueries = 1000;
inline constexpr int kQueriesAfterEnd = 1000;

class HeadlessHost : public input::Host {
  public:
    // `screen` must outlive the host; `scriptName` names the script in messages.
    HeadlessHost(const gfx::Screen& screen, std::vector<ScriptCommand> script,
                 std::string scriptName = "the event script");

    std::uint64_t Milliseconds() const override { return clock_; }
    int SecondOfMinute() const override { return static_cast<int>((clock_ / 1000) % 60); }

    // True once every step of the script has been applied.
    bool ScriptDone() const { return ranOut_; }
    // Steps of the script not applied yet (a drag in progress counts as applied).
    std::size_t StepsLeft() const { return script_.size() - next_; }

  protected:
    void Pump(bool asks) override;

  private:
    bool Consumed() const;
    void Step();
    void Apply(const ScriptCommand& cmd);
    void DragStep();
    void Shot(const ScriptCommand& cmd);

    const gfx::Screen& screen_;
    std::vector<ScriptCommand> script_;
    std::string scriptName_;
    std::size_t next_ = 0;
    std::uint64_t clock_ = 0;
    int stalled_ = 0;
    bool ranOut_ = false;
    int afterEnd_ = 0;

    // The drag in progress (none: null) and the moves of it done.
    const ScriptCommand* drag_ = nullptr;
    int dragStep_ = 0;
    // A button is held: the next step waits until the position was read after readsMark_.
    bool awaitingRead_ = false;
    std::uint64_t readsMark_ = 0;
};

}  // namespace backends
