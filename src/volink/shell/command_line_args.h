#pragma once
// The DOS command line of volink and the rate texts of the group-link mode.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "volink/shell/group_link.h"
#include "volink/ui/dialogs.h"

namespace shell {

inline constexpr std::int16_t kDefaultRate = 10;

// The characters of text from position `first` (1-based), at most 10 of them, as a
// decimal integer. 0 or 10..59 is the result; anything else gives 10 after the message
// "Out of range [10,59]. Using r=10.".
std::int16_t ParseRate(ui::Dialogs& dialogs, std::string_view text, int first);

// Parameters 4 to the last, each followed by a blank, kept to 80 characters after each
// addition, the last character then removed.
std::string JoinGroupParams(const std::vector<std::string>& dosArgs);

// Applies the command line to group-link mode: four or more parameters switch it on with the
// rates and group parameters they give. True when it did (no title).
bool ApplyCommandLine(ui::Dialogs& dialogs, GroupLink& groupLink,
                      const std::vector<std::string>& dosArgs);

}  // namespace shell
