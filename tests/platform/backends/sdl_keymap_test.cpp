// Keys of the window that type no text, to DOS codes.

#include "platform/backends/sdl2/sdl_keymap.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

namespace backends {
namespace {

// Keys that have a place in ASCII give one byte; cursor, editing and function keys give two, a
// zero and then the scan code. An empty string means the key gives no bytes here.
TEST(SdlKeymap, KeysWithoutTextBecomeDosCodes) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        // The two-byte strings are built with an explicit length of 2, because a constructor that
        // looks for the end of the text would stop at the leading zero and give an empty string.
        std::string bytes;
    };
    // With Ctrl, a letter becomes its place in the alphabet: a is 0x01 and z is 26, or 0x1A.
    const Case cases[] = {
        {SDLK_RETURN, 0, "\r"},
        {SDLK_KP_ENTER, 0, "\r"},
        {SDLK_BACKSPACE, 0, "\b"},
        {SDLK_TAB, 0, "\t"},
        {SDLK_TAB, KMOD_LSHIFT, std::string("\0\x0F", 2)},
        {SDLK_ESCAPE, 0, "\x1B"},
        {SDLK_INSERT, 0, std::string("\0\x52", 2)},
        {SDLK_DELETE, 0, std::string("\0\x53", 2)},
        {SDLK_UP, 0, std::string("\0\x48", 2)},
        {SDLK_DOWN, 0, std::string("\0\x50", 2)},
        {SDLK_LEFT, 0, std::string("\0\x4B", 2)},
        {SDLK_RIGHT, 0, std::string("\0\x4D", 2)},
        {SDLK_HOME, 0, std::string("\0\x47", 2)},
        {SDLK_END, 0, std::string("\0\x4F", 2)},
        {SDLK_PAGEUP, 0, std::string("\0\x49", 2)},
        {SDLK_PAGEDOWN, 0, std::string("\0\x51", 2)},
        {SDLK_F1, 0, std::string("\0\x3B", 2)},
        {SDLK_F10, 0, std::string("\0\x44", 2)},
        {SDLK_F12, 0, std::string("\0\x86", 2)},
        {SDLK_a, KMOD_LCTRL, "\x01"},
        {SDLK_z, KMOD_RCTRL, "\x1A"},
        {SDLK_a, 0, ""},                       // arrives as text
        {SDLK_a, KMOD_LCTRL | KMOD_LALT, ""},  // not a DOS key
        {SDLK_LSHIFT, KMOD_LSHIFT, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DosBytesForKey(c.key, c.mod), c.bytes) << SDL_GetKeyName(c.key);
    }
}

}  // namespace
}  // namespace backends
