#pragma once
// Key codes as DOS programs read them, for every layer that reads keys: ordinary keys by
// their code page 437 code, extended keys (arrows, function keys, Insert, ...) by their scan
// code. An extended key has two encodings, both kept here side by side:
//
//   the keyboard queue (input::KeyQueue, Host::ReadKey)   two bytes: kExtendedPrefix (0),
//                                                          then the scan code
//   a text console's ReadKey (terminal::Console)          one int: kExtendedKey + scan code
//
// The queue is read a byte at a time, as DOS's keyboard call gave it; the console returns a
// whole key per call, so its codes need no second read.

#include <cstdint>
#include <string>

namespace input {

inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyEsc = 27;

// Scan codes of the extended keys.
inline constexpr std::uint8_t kScanShiftTab = 15;
inline constexpr std::uint8_t kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPageUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPageDown = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;
inline constexpr std::uint8_t kScanF11 = 133;
inline constexpr std::uint8_t kScanF12 = 134;

// The queue's encoding: the first byte of an extended key, and the key's two bytes.
inline constexpr std::uint8_t kExtendedPrefix = 0;
inline std::string ExtendedKeyBytes(std::uint8_t scan) {
    return std::string{static_cast<char>(kExtendedPrefix), static_cast<char>(scan)};
}

// The console's encoding: above every byte, so one int holds any key.
inline constexpr int kExtendedKey = 0x100;
constexpr int ExtendedKey(std::uint8_t scan) {
    return kExtendedKey + scan;
}

}  // namespace input
