#pragma once
// Environment, time of day: what a DOS program asked of the machine besides files.

#include <string>
#include <string_view>

namespace dos {

// The value of an environment variable; empty when it is unset (as DOS's lookup gave).
std::string GetEnv(std::string_view name);

// The host's local time of day, as DOS's clock reported it.
struct TimeOfDay {
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int hundredths = 0;  // 0..99
};
TimeOfDay GetTime();

// The seconds of the time of day, 0..59.
int CurrentSecond();

}  // namespace dos
