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
            // -1 means "no key" throughout: the bytes are used up, but Feed queues nothing.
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
    // The numbers skip 16, so F6 to F10 need their own offset: 15 is F5, 17 is F1 + 5 = F6, and 16
    // falls through to -1.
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
            // Only the first parameter picks the key, so modifiers are ignored: "3;5" with '~' is
            // plain Delete. Digits stop counting once the value reaches 1000, which keeps a long
            // run from overflowing.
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

// What the bytes at the front gave: complete, `used` bytes and their key (-1 for none);
// or not complete, when the key may go on in bytes still to come.
struct Decoded {
    bool complete = false;
    std::size_t used = 0;
    int key = -1;
};

constexpr Decoded kNeedMore{};

constexpr Decoded Key(std::size_t used, int key) {
    return {true, used, key};
}

// "ESC O" and one final byte; another byte ends it without a key after the "ESC O".
Decoded DecodeSs3(std::string_view s) {
    if (s.size() < 3) return kNeedMore;
    const auto final = static_cast<unsigned char>(s[2]);
    if (final < 0x40 || final > 0x7E) return Key(2, -1);
    return Key(3, LetterKey(static_cast<char>(final)));
}

// The Linux console's F1..F5: "ESC [ [" and A..E; any other fourth byte is swallowed.
Decoded DecodeLinuxFunctionKey(std::string_view s) {
    if (s.size() < 4) return kNeedMore;
    if (s[3] < 'A' || s[3] > 'E') return Key(4, -1);
    return Key(4, Extended(input::kScanF1 + (s[3] - 'A')));
}

// "ESC [", parameter bytes, intermediate bytes, a final byte. A byte out of place drops
// what came before it; kLongestSequence bytes without a final byte are dropped as they
// are, however the bytes were split into reads.
Decoded DecodeCsi(std::string_view s) {
    std::size_t j = 2;
    while (j < s.size() && j < kLongestSequence && s[j] >= 0x30 && s[j] <= 0x3F)
        ++j;
    const std::size_t paramsEnd = j;
    while (j < s.size() && j < kLongestSequence && s[j] >= 0x20 && s[j] <= 0x2F)
        ++j;
    if (j == kLongestSequence) return Key(j, -1);
    if (j >= s.size()) return kNeedMore;
    const auto final = static_cast<unsigned char>(s[j]);
    if (final < 0x40 || final > 0x7E) return Key(j, -1);
    return Key(j + 1, CsiKey(s.substr(2, paramsEnd - 2), s.substr(paramsEnd, j - paramsEnd),
                             static_cast<char>(final)));
}

// s starts with ESC: a sequence, or the ESC key when an ordinary key follows it.
Decoded DecodeEscape(std::string_view s) {
    if (s.size() < 2) return kNeedMore;
    if (s[1] == 'O') return DecodeSs3(s);
    if (s[1] != '[') return Key(1, input::kKeyEsc);
    if (s.size() > 2 && s[2] == '[') return DecodeLinuxFunctionKey(s);
    return DecodeCsi(s);
}

// A UTF-8 lead byte: the length of its character and the value bits it holds; length 0
// for a byte that cannot lead one (a continuation, an overlong C0/C1, F5..FF).
struct Utf8Lead {
    std::size_t length = 0;
    char32_t bits = 0;
};

Utf8Lead LeadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, static_cast<char32_t>(b & 0x1F)};
    if (b >= 0xE0 && b <= 0xEF) return {3, static_cast<char32_t>(b & 0x0F)};
    if (b >= 0xF0 && b <= 0xF4) return {4, static_cast<char32_t>(b & 0x07)};
    return {};
}

// A UTF-8 character: its code page 437 code; none for one the code page lacks, an
// overlong form, a surrogate or a value past U+10FFFF. A byte that cannot lead drops
// itself; a missing continuation drops the bytes before it.
Decoded DecodeUtf8(std::string_view s) {
    const Utf8Lead lead = LeadOf(static_cast<unsigned char>(s[0]));
    if (lead.length == 0) return Key(1, -1);
    char32_t c = lead.bits;
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (k >= s.size()) return kNeedMore;
        const auto next = static_cast<unsigned char>(s[k]);
        if (!IsContinuation(next)) return Key(k, -1);
        c = (c << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMin[lead.length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return Key(lead.length, -1);
    const auto code = input::ToCp437(c);
    return Key(lead.length, code ? *code : -1);
}

Decoded DecodeFront(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == '\r' || b == '\n') return Key(1, input::kKeyEnter);
    if (b == 0x7F || b == 0x08) return Key(1, input::kKeyBackspace);
    if (b == 0) return Key(1, -1);
    if (b == kEsc) return DecodeEscape(s);
    if (b < 0x80) return Key(1, b);
    return DecodeUtf8(s);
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
        // CR LF makes one Enter, even when the two bytes come in separate Feed calls, because the
        // flag outlives the call. LF LF still makes two.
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
    const Decoded decoded = DecodeFront(s);
    used = decoded.used;
    key = decoded.key;
    return decoded.complete;
}

}  // namespace terminal
