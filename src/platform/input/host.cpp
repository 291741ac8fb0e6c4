#include "platform/input/host.h"

#include "platform/input/dos_keys.h"

namespace input {

void Host::Query() {
    ++queries_;
    Pump();
}

bool Host::KeyPressed() {
    Query();
    if (closeRequested_ && !keys_.Waiting()) keys_.PushChar(kKeyEsc);
    return keys_.Waiting();
}

std::uint8_t Host::ReadKey() {
    while (!KeyPressed()) {
    }
    return keys_.Pop();
}

void Host::MouseCall(MouseRegisters& r) {
    // A reset clears the counters; were it a turn of the back-end, what arrived with it
    // (a scripted click) would be lost.
    if (r.ax != 0) Query();
    driver_.Call(r);
}

void Host::RequestClose() {
    closeRequested_ = true;
    for (int b = 0; b < kButtonCount; ++b)
        driver_.DeviceButton(b, false);
}

}  // namespace input
