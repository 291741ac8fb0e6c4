#pragma once
// Group-link mode: whether it is on, the updating timer and the group parameters the update
// batch hands to the converter.

#include <cstdint>
#include <string>

#include "platform/host/host.h"

namespace shell {

inline constexpr std::size_t kMaxGroupParamsLength = 80;

struct GroupLink {
    bool GroupMode = false;
    std::int16_t UpdateRate = 10;  // seconds; 0 while paused
    std::int16_t PausedRate = 0;   // the rate to resume with
    std::string GroupParams = "DEFGROUP.GRP";
    std::int16_t StartSecond = 0;  // second of the minute the run started
};

// In group-link mode with the timer running: its interval has passed since the start
// (seconds of the time of day, modulo one minute). The host's clock is read only then.
bool UpdateDue(const GroupLink& groupLink, const input::Host& host);

}  // namespace shell
