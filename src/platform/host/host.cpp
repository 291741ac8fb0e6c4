/*
 * Gives the back-end a turn before answering a key test or mouse call, and turns close and end
 * requests into released buttons and ESC keys.
 */
#include "platform/host/host.h"

#include "platform/input/dos_keys.h"
#include "platform/input/end_signals.h"

namespace input {

void Host::Turn(bool asks) {
    if (asks) ++queries_;
    if (!endRequested_ && EndSignalArrived()) RequestEnd();
    Pump(asks);
}

bool Host::KeyPressed() {
    Turn(true);
    // Pushed only into an empty queue, so waiting keys come first and repeated tests add no second
    // ESC.
    if (CloseRequested() && !keys_.Waiting()) keys_.PushChar(kKeyEsc);
    return keys_.Waiting();
}

std::uint8_t Host::ReadKey() {
    // A close request ends this wait too, through the ESC that KeyPressed queues.
    while (!KeyPressed()) {
    }
    return keys_.Pop();
}

void Host::MouseCall(MouseRegisters& r) {
    Turn(AsksForInput(r.ax));
    driver_.Call(r);
}

void Host::RequestClose() {
    closeRequested_ = true;
    for (int b = 0; b < kButtonCount; ++b)
        driver_.DeviceButton(b, false);
}

void Host::RequestEnd() {
    endRequested_ = true;
    for (int b = 0; b < kButtonCount; ++b)
        driver_.DeviceButton(b, false);
}

}  // namespace input
