#pragma once
// The bytes a terminal sends for key presses, turned into DOS key codes in the console's
// encoding (platform/input/dos_keys.h). Pure: the host console feeds it what it reads and
// asks for keys.
//
//   printable ASCII, Tab 9, other controls 1..31   as they are
//   CR, LF, CR LF                                  Enter 13 (one for CR LF)
//   DEL 127, BS 8                                  Backspace 8
//   ESC with nothing after it                      27
//   UTF-8 character                                its code page 437 code; dropped when the
//                                                  code page lacks it
//   CSI / SS3 sequences                            ExtendedKey(scan code): arrows, Home,
//                                                  End, PgUp, PgDn, Insert, Delete,
//                                                  Shift+Tab, F1..F12 (modifiers ignored);
//                                                  any other sequence is swallowed whole
//   NUL and malformed UTF-8                        dropped

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

class KeyDecoder {
  public:
    // Takes the bytes of one read; every key they complete joins the queue, in order. A key
    // may be split across reads.
    void Feed(std::string_view bytes);
    // True while the last bytes may begin a longer key (an ESC, a sequence or a character
    // cut short) or be a CR whose LF may follow: the caller waits a short time for more,
    // then calls Expire.
    bool Incomplete() const { return !pending_.empty() || afterCr_; }
    // Nothing more came: a lone ESC is the ESC key; a sequence or character cut short is
    // dropped; an LF from now on is an Enter of its own, not the end of a CR LF.
    void Expire();
    // True when a decoded key is waiting.
    bool HasKey() const { return !keys_.empty(); }
    // The next decoded key, nothing when none is waiting.
    std::optional<int> Next();

  private:
    // Decodes the key at the front of `s`: false when more bytes are needed, else `used`
    // bytes were consumed and `key` is the key (-1 for none).
    bool DecodeOne(std::string_view s, std::size_t& used, int& key) const;

    std::string pending_;
    std::deque<int> keys_;
    bool afterCr_ = false;  // an LF right after CR belongs to the same Enter
};

}  // namespace terminal
