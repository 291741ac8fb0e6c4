/*
 * Turns the program's command-line arguments into the group-link settings. ApplyCommandLine needs
 * at least four arguments: the second and third go through ParseRate as running and paused rate,
 * and the rest are joined by JoinGroupParams. With fewer, it sets the default rates and group file
 * and leaves GroupMode as it was.
 */
#include "volink/shell/command_line_args.h"

#include <charconv>

namespace shell {
namespace {

constexpr std::size_t kMaxRateText = 10;
constexpr int kMinRate = 10;
constexpr int kMaxRate = 59;
constexpr std::size_t kFirstGroupParam = 3;  // index of parameter 4

// A decimal integer as the runtime reads it: leading blanks, an optional sign, digits to
// the end. Nothing for anything else or a value beyond 16 bits.
bool ReadInteger(std::string_view text, int& value) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return false;
    text.remove_prefix(i);
    // from_chars accepts a minus sign but no plus sign, so a leading plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (v < -32768 || v > 32767) return false;
    value = v;
    return true;
}

}  // namespace

std::int16_t ParseRate(ui::Dialogs& dialogs, std::string_view text, int first) {
    // Position 1 is offset 0. For "/r30" with first = 3 the offset is 2 and "30" is read; a start
    // beyond the text gives an empty view, which ends in the message and the default.
    const std::size_t from = first > 1 ? static_cast<std::size_t>(first - 1) : 0;
    std::string_view digits = from < text.size() ? text.substr(from) : std::string_view();
    digits = digits.substr(0, kMaxRateText);
    int value = 0;
    if (ReadInteger(digits, value) && (value == 0 || (value >= kMinRate && value <= kMaxRate)))
        return static_cast<std::int16_t>(value);
    dialogs.MessageBox("Out of range [10,59]. Using r=10.", ui::kPressAnyKey);
    return kDefaultRate;
}

std::string JoinGroupParams(const std::vector<std::string>& dosArgs) {
    std::string params;
    for (std::size_t i = kFirstGroupParam; i < dosArgs.size(); ++i) {
        params += dosArgs[i];
        params += ' ';
        if (params.size() > kMaxGroupParamsLength) params.resize(kMaxGroupParamsLength);
    }
    // Normally this drops the trailing blank. Once the text has been cut to 80 characters, it
    // drops the 80th whatever it is, leaving 79.
    if (!params.empty()) params.pop_back();
    return params;
}

bool ApplyCommandLine(ui::Dialogs& dialogs, GroupLink& groupLink,
                      const std::vector<std::string>& dosArgs) {
    if (dosArgs.size() <= kFirstGroupParam) {
        groupLink.GroupParams = "DEFGROUP.GRP";
        groupLink.UpdateRate = kDefaultRate;
        groupLink.PausedRate = 0;
        return false;
    }
    groupLink.GroupMode = true;
    groupLink.UpdateRate = ParseRate(dialogs, dosArgs[1], 1);
    groupLink.PausedRate = ParseRate(dialogs, dosArgs[2], 1);
    groupLink.GroupParams = JoinGroupParams(dosArgs);
    return true;
}

}  // namespace shell
