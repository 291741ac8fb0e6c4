/*
 * Reads environment variables and the local clock from the host, in the ranges DOS programs
 * expect.
 */
#include "platform/dos/environment.h"

#include <time.h>

#include <cstdlib>

namespace dos {

std::string GetEnv(std::string_view name) {
    std::string key(name);
    // An '=' or NUL cannot be part of a variable's name; getenv would stop at the NUL and look up
    // a shorter name.
    if (key.empty() || key.find('=') != std::string::npos || key.find('\0') != std::string::npos)
        return {};
    const char* value = std::getenv(key.c_str());
    return value ? std::string(value) : std::string();
}

TimeOfDay GetTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    TimeOfDay t;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as 59
    // Nanoseconds to hundredths, cut off: 987654321 gives 98.
    t.hundredths = static_cast<int>(now.tv_nsec / 10000000);
    return t;
}

int CurrentSecond() {
    return GetTime().second;
}

}  // namespace dos
