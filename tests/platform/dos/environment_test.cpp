/*
 * Checks that environment variables and the local time of the host come through the dos functions,
 * with an empty string for a variable that is not set.
 */
#include <stdlib.h>
#include <time.h>

#include "platform/dos/environment.h"

#include <gtest/gtest.h>

namespace dos {
namespace {

TEST(GetEnv, GivesTheValueOrEmpty) {
    setenv("VOLINK_TEST_VALUE", "C:\\VOLINK\\VO2TAV.EXE", 1);
    EXPECT_EQ(GetEnv("VOLINK_TEST_VALUE"), "C:\\VOLINK\\VO2TAV.EXE");
    unsetenv("VOLINK_TEST_VALUE");
    EXPECT_EQ(GetEnv("VOLINK_TEST_VALUE"), "");
    EXPECT_EQ(GetEnv(""), "");
    EXPECT_EQ(GetEnv("A=B"), "");
}

TEST(GetTime, AgreesWithTheHostClock) {
    time_t before = time(nullptr);
    TimeOfDay now = GetTime();
    time_t after = time(nullptr);
    // Seconds since local midnight: 01:02:03 gives 3723.
    auto seconds = [](time_t t) {
        tm local{};
        localtime_r(&t, &local);
        return (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    };
    int got = (now.hour * 60 + now.minute) * 60 + now.second;
    // The clock may tick between the calls, so either reading is accepted. A range check would
    // fail at midnight, when the count drops from 86399 to 0.
    EXPECT_TRUE(got == seconds(before) || got == seconds(after)) << got;
    EXPECT_GE(now.hundredths, 0);
    EXPECT_LE(now.hundredths, 99);
    int second = CurrentSecond();
    EXPECT_GE(second, 0);
    EXPECT_LE(second, 59);
}

}  // namespace
}  // namespace dos
