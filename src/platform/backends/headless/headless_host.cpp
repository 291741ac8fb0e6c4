/*
 * Plays a parsed script into the mouse driver and key queue, letting the program's own queries for
 * input set the pace. Pump receives a query and asks Consumed whether the program has taken up
 * what came before; if so, or after too long a stall, Step advances the drag in progress or hands
 * the next command to Apply. A drag spans many steps, so its state stays in drag_ and dragStep_
 * between queries. When no command is left, Pump counts further queries until it throws
 * EndOfInput.
 */
#include "platform/backends/headless/headless_host.h"

#include <cmath>

#include "platform/backends/headless/png_writer.h"
#include "platform/dos/io_error.h"
#include "platform/graphics/colours.h"

namespace backends {

HeadlessHost::HeadlessHost(const gfx::Screen& screen, std::vector<ScriptCommand> script,
                           std::string scriptName)
    : screen_(screen), script_(std::move(script)), scriptName_(std::move(scriptName)) {}

void HeadlessHost::Pump(bool asks) {
    if (!asks) return;
    if (ranOut_) {
        if (++afterEnd_ > kQueriesAfterEnd) {
            throw input::EndOfInput(
                scriptName_ + " has run out and the program still asks for input after " +
                std::to_string(kQueriesAfterEnd) + " more queries; stopping with exit status 3");
        }
        return;
    }
    // The || skips the increment when everything was consumed, so stalled_ counts just the queries
    // that found something pending; the 1,000th since the last step forces the next one.
    if (Consumed() || ++stalled_ >= kStallQueries) {
        stalled_ = 0;
        Step();
    }
}

bool HeadlessHost::Consumed() const {
    // A close is consumed when the program takes it up: until then the user can do
    // nothing else.
    if (CloseRequested() || Keys().Waiting() || Driver().CountsWaiting()) return false;
    return !awaitingRead_ || Driver().PositionReads() != readsMark_;
}

void HeadlessHost::Step() {
    if (drag_) {
        DragStep();
    } else if (next_ < script_.size()) {
        Apply(script_[next_++]);
    } else {
        ranOut_ = true;
        return;
    }
    // While a button is held the program is dragging: let it see where the pointer is
    // before anything else happens.
    awaitingRead_ = Driver().Buttons() != 0;
    // Taken after the step, so a read made before the pointer moved cannot satisfy Consumed.
    readsMark_ = Driver().PositionReads();
}

void HeadlessHost::Apply(const ScriptCommand& cmd) {
    input::MouseDriver& mouse = Driver();
    switch (cmd.op) {
        case ScriptOp::kMove:
            mouse.DeviceMove(cmd.x1, cmd.y1);
            break;
        case ScriptOp::kDown:
            mouse.DeviceButton(cmd.button, true);
            break;
        case ScriptOp::kUp:
            mouse.DeviceButton(cmd.button, false);
            break;
        case ScriptOp::kClick:
            mouse.DeviceMove(cmd.x1, cmd.y1);
            mouse.DeviceButton(cmd.button, true);
            mouse.DeviceButton(cmd.button, false);
            break;
        case ScriptOp::kDrag:
            mouse.DeviceMove(cmd.x1, cmd.y1);
            mouse.DeviceButton(cmd.button, true);
            // Points into script_, which does not change after construction, so it stays valid
            // until DragStep clears it.
            drag_ = &cmd;
            dragStep_ = 0;
            break;
        case ScriptOp::kKey:
        case ScriptOp::kType:
            for (char c : cmd.bytes)
                Keys().PushChar(static_cast<std::uint8_t>(c));
            break;
        case ScriptOp::kWait:
            clock_ += cmd.ms;
            break;
        case ScriptOp::kShot:
            Shot(cmd);
            break;
        case ScriptOp::kClose:
            RequestClose();
            break;
    }
}

void HeadlessHost::DragStep() {
    input::MouseDriver& mouse = Driver();
    const ScriptCommand& d = *drag_;
    if (dragStep_ < d.steps) {
        ++dragStep_;
        // Computing from the start point keeps rounding errors from adding up: x from 10 to 20 in
        // 4 steps gives 13, 15, 18, 20, and the last step has t = 1, exactly the end point. The
        // release waits for the step after that.
        const double t = static_cast<double>(dragStep_) / d.steps;
        mouse.DeviceMove(static_cast<int>(std::lround(d.x1 + (d.x2 - d.x1) * t)),
                         static_cast<int>(std::lround(d.y1 + (d.y2 - d.y1) * t)));
        return;
    }
    mouse.DeviceButton(d.button, false);
    drag_ = nullptr;
}

void HeadlessHost::Shot(const ScriptCommand& cmd) {
    // A page number out of range falls back to page 0 instead of reaching Pixels.
    const int page =
        (screen_.visualPage >= 0 && screen_.visualPage < gfx::kPageCount) ? screen_.visualPage : 0;
    std::string error;
    if (!WritePalettePng(cmd.file, screen_.Pixels(page), gfx::kScreenWidth, gfx::kScreenHeight,
                         gfx::kPalette, &error)) {
        throw dos::IoError(dos::kDiskWriteError, cmd.file);
    }
}

}  // namespace backends
