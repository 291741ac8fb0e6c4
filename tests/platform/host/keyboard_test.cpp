/*
 * Feeds keys to a TestHost and reads them back as bytes, and checks the conversion of UTF-8 text
 * to code page 437. Keys wait in the host's queue until ReadKey takes them, while the onPump hook
 * and Close change what a later read finds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/cp437.h"
#include "platform/input/dos_keys.h"
#include "test_host.h"

namespace input {
namespace {

using testing::TestHost;

TEST(Keyboard, KeyTestNeverWaitsAndExtendedKeysComeAsZeroThenScanCode) {
    TestHost host;
    EXPECT_FALSE(host.KeyPressed());
    host.Keys().PushChar('a');
    host.Keys().PushExtended(kScanInsert);
    host.Keys().PushExtended(kScanShiftTab);
    host.Keys().PushChar(kKeyEnter);
    std::string read;
    while (host.KeyPressed())
        read.push_back(static_cast<char>(host.ReadKey()));
    // An extended key yields two bytes: Insert reads as 0, 0x52 and Shift+Tab as 0, 0x0F. The
    // explicit length 6 keeps the embedded zeros, which would otherwise end the string after the
    // a.
    EXPECT_EQ(read, std::string("a\0\x52\0\x0F\r", 6));
}

TEST(Keyboard, ReadKeyQueriesUntilAKeyArrives) {
    TestHost host;
    int pumps = 0;
    host.onPump = [&](TestHost& h) {
        // Four pumps bring nothing, so ReadKey has to keep asking until the fifth.
        if (++pumps == 5) h.Keys().PushChar(kKeyEsc);
    };
    EXPECT_EQ(host.ReadKey(), kKeyEsc);
    EXPECT_EQ(pumps, 5);
    EXPECT_EQ(host.Queries(), 5u);
}

TEST(Keyboard, AClosedWindowReleasesTheButtonsAndAnswersKeyTestsWithEsc) {
    TestHost host;
    host.Driver().DeviceButton(kLeftButton, true);
    host.Keys().PushChar('x');
    host.Close();
    EXPECT_TRUE(host.CloseRequested());
    EXPECT_EQ(host.Driver().Buttons(), 0);
    EXPECT_EQ(host.ReadKey(), 'x') << "keys typed before the close come first";
    EXPECT_EQ(host.ReadKey(), kKeyEsc);
    // Esc comes again, so it is a standing answer and not one key queued by the close.
    EXPECT_EQ(host.ReadKey(), kKeyEsc);
}

TEST(Cp437, MapsUnicodeToTheCodePage) {
    struct Case {
        const char* utf8;
        std::optional<std::string> bytes;
    };
    // An empty optional refuses the whole text, while Utf8ToCp437Dropping below leaves out only
    // what it cannot map.
    const Case cases[] = {
        {"Az 9~", std::string("Az 9~")},
        {"\xC3\xA9", std::string("\x82")},                                      // é
        {"\xE2\x94\x82\xE2\x94\x80\xE2\x96\x88", std::string("\xB3\xC4\xDB")},  // │ ─ █
        {"\xC2\xA0", std::string("\xFF")},                                      // no-break space
        {"\xE2\x82\xAC", std::nullopt},  // € is not in the code page
        {"\xC3", std::nullopt},          // cut short
        {"\xC0\xA1", std::nullopt},      // overlong
        {"\xED\xA0\x80", std::nullopt},  // surrogate
        {"\x7F", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp437(c.utf8), c.bytes) << c.utf8;
    // Typed text keeps what the code page has.
    EXPECT_EQ(Utf8ToCp437Dropping("a\xE2\x82\xAC\xC3\xA9\xFF"
                                  "b\xC3"),
              "a\x82"
              "b");
}

}  // namespace
}  // namespace input
