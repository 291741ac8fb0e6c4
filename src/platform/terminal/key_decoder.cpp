#include "platform/terminal/key_decoder.h"

#include "platform/input/cp437.h"
#include "platform/input/dos_keys.h"
#include "platform/terminal/console.h"

namespace terminal {

namespace {

constexpr char kEsc = '\x1b';
// A sequence this long without its final byte is garbage, not a key still arriving: this
// much of it is dropped.
constexpr std::size_t kLongestSequence = 32;

constexpr int Extended(int scan) {
    return input::ExtendedKey(static_cast<std::uint8_t>(scan));
}

// Final bytes shared by CSI and SS3 forms.
int LetterKey(char final) {
    switch (final) {
        case 'A':
            return Extended(input::kScanUp);
        case 'B':
            return Extended(input::kScanDown);
        case 'C':
            return Extended(input::kScanRight);
        case 'D':
            return Extended(input::kScanLeft);
        case 'H':
            return Extended(input::kScanHome);
        case 'F':
            return Extended(input::kScanEnd);
        case 'P':
            return Extended(input::kScanF1);
        case 'Q':
            return Extended(input::kScanF1 + 1);
        case 'R':
            return Extended(input::kScanF1 + 2);
        case 'S':
            return Extended(input::kScanF1 + 3);
        default:
            return -1;
    }
}

// "ESC [ n ~" forms.
int TildeKey(int n) {
    switch (n) {
        case 1:
        case 7:
            return Extended(input::kScanHome);
        case 2:
            return Extended(input::kScanInsert);
        case 3:
            return Extended(input::kScanDelete);
        case 4:
        case 8:
            return Extended(input::kScanEnd);
        case 5:
            return Extended(input::kScanPageUp);
        case 6:
            return Extended(input::kScanPageDown);
        case 23:
            return Extended(input::kScanF11);
        case 24:
            return Extended(input::kScanF12);
        default:
            break;
    }
    if (n >= 11 && n <= 15) return Extended(input::kScanF1 + (n - 11));
    if (n >= 17 && n <= 21) return Extended(input::kScanF1 + 5 + (n - 17));
    return -1;
}

// The key of a complete CSI sequence with parameter bytes `params` (only digits and ';'
// make a key; private forms such as mouse reports are swallowed).
int CsiKey(std::string_view params, std::string_view intermediates, char final) {
    if (!intermediates.empty()) return -1;
    int first = 0;
    bool inFirst = true;
    for (char c : params) {
        if (c == ';') {
            inFirst = false;
        } else if (c >= '0' && c <= '9') {
            if (inFirst && first < 1000) first = first * 10 + (c - '0');
        } else {
            return -1;
        }
    }
    if (final == '~') return TildeKey(first);
    if (final == 'Z') return Extended(input::kScanShiftTab);
    return LetterKey(final);
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
    pending_ += bytes;
    std::size_t i = 0;
    while (i < pending_.size()) {
        std::size_t used = 0;
        int key = -1;
        const std::string_view rest = std::string_view(pending_).substr(i);
        if (!DecodeOne(rest, used, key)) break;
        const bool lf = rest[0] == '\n';
        if (!(lf && afterCr_) && key >= 0) keys_.push_back(key);
        afterCr_ = rest[0] == '\r';
        i += used;
    }
    pending_.erase(0, i);
}

void KeyDecoder::Expire() {
    afterCr_ = false;
    if (pending_ == std::string_view("\x1b", 1)) keys_.push_back(input::kKeyEsc);
    pending_.clear();
}

std::optional<int> KeyDecoder::Next() {
    if (keys_.empty()) return std::nullopt;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

bool KeyDecoder::DecodeOne(std::string_view s, std::size_t& used, int& key) const {
    const auto b = static_cast<unsigned char>(s[0]);
    used = 1;
    key = -1;
    if (b == '\r' || b == '\n') {
        key = input::kKeyEnter;
        return true;
    }
    if (b == 0x7F || b == 0x08) {
        key = input::kKeyBackspace;
        return true;
    }
    if (b == 0) return true;
    if (b == kEsc) {
        if (s.size() < 2) return false;
        if (s[1] == 'O') {  // SS3: one final byte
            if (s.size() < 3) return false;
            const auto final = static_cast<unsigned char>(s[2]);
            used = final >= 0x40 && final <= 0x7E ? 3 : 2;
            if (used == 3) key = LetterKey(static_cast<char>(final));
            return true;
        }
        if (s[1] != '[') {  // ESC, then an ordinary key
            key = input::kKeyEsc;
            return true;
        }
        std::size_t j = 2;
        if (s.size() > 2 && s[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
            if (s.size() < 4) return false;
            used = 4;
            if (s[3] >= 'A' && s[3] <= 'E') key = Extended(input::kScanF1 + (s[3] - 'A'));
            return true;
        }
        while (j < s.size() && j < kLongestSequence && s[j] >= 0x30 && s[j] <= 0x3F)
            ++j;
        const std::size_t paramsEnd = j;
        while (j < s.size() && j < kLongestSequence && s[j] >= 0x20 && s[j] <= 0x2F)
            ++j;
        if (j == kLongestSequence) {  // the same however the bytes were split into reads
            used = j;
            return true;
        }
        if (j >= s.size()) return false;
        const auto final = static_cast<unsigned char>(s[j]);
        if (final < 0x40 || final > 0x7E) {  // broken off: drop what came so far
            used = j;
            return true;
        }
        used = j + 1;
        key = CsiKey(s.substr(2, paramsEnd - 2), s.substr(paramsEnd, j - paramsEnd),
                     static_cast<char>(final));
        return true;
    }
    if (b < 0x80) {
        key = b;
        return true;
    }
    // UTF-8.
    std::size_t length;
    char32_t c;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        c = b & 0x07;
    } else {
        return true;  // not a lead byte
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (k >= s.size()) return false;
        const auto next = static_cast<unsigned char>(s[k]);
        if (!IsContinuation(next)) {
            used = k;
            return true;
        }
        c = (c << 6) | (next & 0x3F);
    }
    used = length;
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return true;
    if (const auto code = input::ToCp437(c)) key = *code;
    return true;
}

}  // namespace terminal
