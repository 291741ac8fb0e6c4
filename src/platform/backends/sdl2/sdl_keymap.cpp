/*
 * Turns one SDL key press into the byte string that SdlHost::HandleKey pushes into the key buffer,
 * whole or not at all. Named keys are matched first, then the F1 to F10 run, then Ctrl with a
 * letter; an empty result makes the host treat the press as nothing new.
 */
#include "platform/backends/sdl2/sdl_keymap.h"

#include <SDL.h>

#include "platform/input/dos_keys.h"

namespace backends {

namespace {

std::string Extended(std::uint8_t scan) {
    return input::ExtendedKeyBytes(scan);
}

}  // namespace

std::string DosBytesForKey(std::int32_t keycode, std::uint16_t modifiers) {
    // Each mask covers the left and the right key. Only Tab and the letters look at modifiers, so
    // Shift+F1 gives the same bytes as F1.
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (keycode) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return std::string(1, static_cast<char>(input::kKeyEnter));
        case SDLK_BACKSPACE:
            return std::string(1, static_cast<char>(input::kKeyBackspace));
        case SDLK_TAB:
            return shift ? Extended(input::kScanShiftTab)
                         : std::string(1, static_cast<char>(input::kKeyTab));
        case SDLK_ESCAPE:
            return std::string(1, static_cast<char>(input::kKeyEsc));
        case SDLK_INSERT:
            return Extended(input::kScanInsert);
        case SDLK_DELETE:
            return Extended(input::kScanDelete);
        case SDLK_HOME:
            return Extended(input::kScanHome);
        case SDLK_END:
            return Extended(input::kScanEnd);
        case SDLK_PAGEUP:
            return Extended(input::kScanPageUp);
        case SDLK_PAGEDOWN:
            return Extended(input::kScanPageDown);
        case SDLK_UP:
            return Extended(input::kScanUp);
        case SDLK_DOWN:
            return Extended(input::kScanDown);
        case SDLK_LEFT:
            return Extended(input::kScanLeft);
        case SDLK_RIGHT:
            return Extended(input::kScanRight);
        case SDLK_F11:
            return Extended(input::kScanF11);
        case SDLK_F12:
            return Extended(input::kScanF12);
        default:
            break;
    }
    // SDL numbers F1 to F10 consecutively, so the offset carries over: F3 gives kScanF1 + 2. F11
    // and F12 are cased above because their PC scan codes do not continue this run.
    if (keycode >= SDLK_F1 && keycode <= SDLK_F10) {
        return Extended(static_cast<std::uint8_t>(input::kScanF1 + (keycode - SDLK_F1)));
    }
    // Control characters type no text in the window; DOS delivered them as codes 1..26.
    if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
        // Ctrl+C gives 99 - 97 + 1 = 3; Ctrl+M gives 13, the same byte as Enter.
        return std::string(1, static_cast<char>(keycode - SDLK_a + 1));
    }
    return {};
}

}  // namespace backends
