#pragma once
// Keys of the window to the bytes a DOS program reads. Characters come as text events and
// go through code page 437 (input/cp437.h); this maps the keys that type no text.

#include <cstdint>
#include <string>

namespace backends {

// The DOS bytes of a key press (SDL key code and modifier bits): Enter 13, Backspace 8,
// Tab 9, ESC 27, Ctrl+letter 1..26, and the extended keys as 0 and their scan code
// (Shift+Tab 15, Insert 82, arrows, Home, End, PgUp, PgDn, Delete, F1..F12). Empty for keys
// that arrive as text and for keys DOS programs did not see.
std::string DosBytesForKey(std::int32_t keycode, std::uint16_t modifiers);

}  // namespace backends
