/*
 * Turns generated script lines into mouse, keyboard and clock input for the program under test. An
 * asking Pump call takes at most one Step, which either advances the drag in progress or fetches,
 * logs and applies a new line. Step ends by noting the button state and the count of position
 * reads, which Consumed compares at the next ask to tell whether the program has taken the input.
 */
#include "soak/soak_host.h"

#include <cmath>
#include <stdexcept>

#include "platform/backends/headless/headless_host.h"

namespace soak {

// The pacing below mirrors backends::HeadlessHost line for line; a difference would make
// the saved event logs replay a different run.
void SoakHost::Pump(bool asks) {
    if (!asks) return;
    // When the input is consumed the stall count is not raised; otherwise the kStallQueries-th ask
    // in a row forces a step, so a program that ignores its input cannot stop the run.
    if (Consumed() || ++stalled_ >= backends::kStallQueries) {
        stalled_ = 0;
        Step();
    }
}

bool SoakHost::Consumed() const {
    if (CloseRequested() || Keys().Waiting() || Driver().CountsWaiting()) return false;
    // With a button held, the position must also have been read since the last step, or drag moves
    // could go by unseen.
    return !awaitingRead_ || Driver().PositionReads() != readsMark_;
}

void SoakHost::Step() {
    if (drag_) {
        DragStep();
    } else {
        const std::string line = next_();
        backends::Script script = backends::ParseScript(line);
        if (!script.Ok() || script.commands.size() != 1)
            throw std::logic_error("soak: bad generated event '" + line + "': " + script.error);
        log_ += line;
        log_ += '\n';
        ++events_;
        Apply(script.commands.front());
    }
    awaitingRead_ = Driver().Buttons() != 0;
    readsMark_ = Driver().PositionReads();
}

void SoakHost::Apply(const backends::ScriptCommand& cmd) {
    input::MouseDriver& mouse = Driver();
    switch (cmd.op) {
        case backends::ScriptOp::kMove:
            mouse.DeviceMove(cmd.x1, cmd.y1);
            break;
        case backends::ScriptOp::kDown:
            mouse.DeviceButton(cmd.button, true);
            break;
        case backends::ScriptOp::kUp:
            mouse.DeviceButton(cmd.button, false);
            break;
        case backends::ScriptOp::kClick:
            mouse.DeviceMove(cmd.x1, cmd.y1);
            mouse.DeviceButton(cmd.button, true);
            mouse.DeviceButton(cmd.button, false);
            break;
        case backends::ScriptOp::kDrag:
            mouse.DeviceMove(cmd.x1, cmd.y1);
            mouse.DeviceButton(cmd.button, true);
            // Only the press happens now. A drag of 4 steps takes 6 calls of Step: the press, 4
            // moves and the release.
            drag_ = cmd;
            dragStep_ = 0;
            break;
        case backends::ScriptOp::kKey:
        case backends::ScriptOp::kType:
            for (char c : cmd.bytes)
                Keys().PushChar(static_cast<std::uint8_t>(c));
            break;
        case backends::ScriptOp::kWait:
            clock_ += cmd.ms;
            break;
        case backends::ScriptOp::kShot:
        case backends::ScriptOp::kClose:
            throw std::logic_error("soak: the generator makes no shot or close");
    }
}

void SoakHost::DragStep() {
    input::MouseDriver& mouse = Driver();
    const backends::ScriptCommand& d = *drag_;
    if (dragStep_ < d.steps) {
        ++dragStep_;
        // From x 10 to 20 in 4 steps the moves go to 13, 15, 18 and 20, as lround takes halves
        // away from zero.
        const double t = static_cast<double>(dragStep_) / d.steps;
        mouse.DeviceMove(static_cast<int>(std::lround(d.x1 + (d.x2 - d.x1) * t)),
                         static_cast<int>(std::lround(d.y1 + (d.y2 - d.y1) * t)));
        return;
    }
    mouse.DeviceButton(d.button, false);
    drag_.reset();
}

}  // namespace soak
