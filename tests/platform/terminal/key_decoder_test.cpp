/*
 * Feeds terminal bytes to the key decoder in chosen portions and compares the key codes that come
 * out. Decode plays the console's part: it feeds each read, drains the finished keys, and calls
 * Expire where the wait for more bytes would run out. A table of cases covers single keys,
 * sequences and broken input through it. Two tests call the decoder directly, to see what it holds
 * back between steps, and another checks on random input that the split into reads does not
 * matter.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/input/dos_keys.h"
#include "platform/terminal/console.h"

namespace terminal {
namespace {

// The code of an extended key: Ext(72), the up arrow, is 256 + 72 = 328.
constexpr int Ext(int scan) {
    return input::kExtendedKey + scan;
}

// Feeds the reads one by one (an empty one: the wait for more bytes ran out), then lets
// any incomplete rest expire, and returns all keys.
std::vector<int> Decode(const std::vector<std::string>& reads, bool expire = true) {
    KeyDecoder decoder;
    std::vector<int> keys;
    for (const auto& r : reads) {
        // The empty read stands for a pause. Feeding it afterwards adds no bytes, so it needs no
        // branch of its own.
        if (r.empty()) decoder.Expire();
        decoder.Feed(r);
        while (auto k = decoder.Next())
            keys.push_back(*k);
    }
    if (expire) decoder.Expire();
    // Drained once more because expiring can itself complete a key: a lone ESC becomes 27 only at
    // this point.
    while (auto k = decoder.Next())
        keys.push_back(*k);
    return keys;
}

// One table entry: the bytes as they arrive, read by read, and the keys expected from all of them
// together.
struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<int> keys;
};

TEST(KeyDecoder, DecodesTheKeysOfATerminal) {
    // Some entries rest on a limit or on state. An LF right after a CR belongs to the same Enter,
    // even in the next read, but counts as its own after a pause. In the endless sequence, ESC,
    // "[" and thirty 1s make 32 bytes that are dropped, and the remaining "1;q" then comes through
    // as three plain keys. A bad UTF-8 byte is dropped without taking the valid key after it
    // along, so "\xc3z" still gives z.
    const std::vector<Case> cases = {
        {"printable and tab", {"aZ 9~\t"}, {'a', 'Z', ' ', '9', '~', 9}},
        {"CR, LF and CR LF are one Enter each", {"\r", "x\n", "\r\n"}, {13, 'x', 13, 13}},
        {"CR LF split across reads", {"a\r", "\nb"}, {'a', 13, 'b'}},
        {"two CRs then LF", {"\r\r\n"}, {13, 13}},
        {"LF LF is two", {"\n\n"}, {13, 13}},
        {"an LF after an Enter and a pause is an Enter", {"\r", "", "\n"}, {13, 13}},
        {"DEL and BS are Backspace", {"\x7f\b"}, {8, 8}},
        {"other controls as they are, NUL dropped", {std::string("\x01\x1a\0\x03", 4)}, {1, 26, 3}},
        {"lone ESC", {"\x1b"}, {27}},
        {"ESC ESC", {"\x1b\x1b"}, {27, 27}},
        {"ESC then a key in one read", {"\x1bx"}, {27, 'x'}},
        {"arrows CSI and SS3",
         {"\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD"},
         {Ext(72), Ext(80), Ext(77), Ext(75), Ext(72), Ext(75)}},
        {"home end",
         {"\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~"},
         {Ext(71), Ext(79), Ext(71), Ext(79), Ext(71), Ext(79), Ext(71), Ext(79)}},
        {"insert delete page up down",
         {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"},
         {Ext(82), Ext(83), Ext(73), Ext(81)}},
        {"F1..F4 SS3 and CSI",
         {"\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[1;2P"},
         {Ext(59), Ext(60), Ext(61), Ext(62), Ext(59)}},
        {"F1..F12 tilde forms",
         {"\x1b[11~\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24~"},
         {Ext(59), Ext(63), Ext(64), Ext(68), Ext(133), Ext(134)}},
        {"Linux console F1..F5", {"\x1b[[A\x1b[[E"}, {Ext(59), Ext(63)}},
        {"shift tab", {"\x1b[Z"}, {Ext(15)}},
        {"modifiers ignored", {"\x1b[1;5A\x1b[3;2~"}, {Ext(72), Ext(83)}},
        {"sequence split across reads", {"\x1b", "[", "2", "~x"}, {Ext(82), 'x'}},
        {"SS3 split", {"\x1bO", "P"}, {Ext(59)}},
        {"unknown sequences swallowed whole",
         {"a\x1b[99~b\x1b[<0;1;2Mc\x1b[5;1$yd\x1bOxe\x1b[[Zf"},
         {'a', 'b', 'c', 'd', 'e', 'f'}},
        {"a broken sequence gives way to the next", {"\x1b[1\x1b[A"}, {Ext(72)}},
        {"a broken SS3 gives way to the next", {"\x1bO\x01\x1bO\x1bOA"}, {1, Ext(72)}},
        {"an endless sequence is dropped in part",
         {"\x1b[" + std::string(30, '1'), "1;q"},
         {'1', ';', 'q'}},
        {"cut sequence at the end dropped", {"x\x1b[1;"}, {'x'}},
        {"UTF-8", {"\xc3\xa9\xe2\x94\x80\xc3\x87"}, {130, 196, 128}},
        {"UTF-8 split across reads", {"\xe2", "\x94", "\x80!"}, {196, '!'}},
        {"characters the code page lacks dropped", {"a\xe2\x82\xac\xf0\x9f\x98\x80z"}, {'a', 'z'}},
        {"malformed UTF-8 dropped", {"a\x80\xc3z\xff\xc0\xafq"}, {'a', 'z', 'q'}},
        {"overlong and surrogate dropped", {"\xe0\x80\xaf\xed\xa0\x80k"}, {'k'}},
        {"cut UTF-8 at the end dropped", {"k\xe2\x94"}, {'k'}},
        {"burst of everything in order",
         {"ab\x1b[A\r\n\x7f\xc3\xa9\x1b\x1bOS\t"},
         {'a', 'b', Ext(72), 13, 8, 130, 27, Ext(62), 9}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.reads), c.keys) << c.name;
}

// Follows the decoder step by step. Incomplete tells the caller that more bytes may change the
// outcome and that Expire must be called if none come.
TEST(KeyDecoder, WaitsForTheRestOfAKeyUntilItExpires) {
    KeyDecoder d;
    d.Feed("a\x1b");
    EXPECT_EQ(d.Next(), 'a');
    EXPECT_TRUE(d.Incomplete());
    EXPECT_FALSE(d.HasKey());  // not yet: it may be the start of an arrow
    d.Feed("[");
    EXPECT_TRUE(d.Incomplete());
    d.Feed("B");
    EXPECT_FALSE(d.Incomplete());
    EXPECT_EQ(d.Next(), Ext(80));

    d.Feed("\r");
    EXPECT_EQ(d.Next(), 13);
    EXPECT_TRUE(d.Incomplete());  // its LF may still come
    d.Expire();
    // The Enter was already handed out, so expiring adds no key. It only ends the readiness to
    // swallow an LF.
    EXPECT_FALSE(d.Incomplete());

    d.Feed("\x1b");
    d.Expire();
    EXPECT_FALSE(d.Incomplete());
    EXPECT_EQ(d.Next(), 27);
    // After an expired ESC the next bytes start afresh.
    d.Feed("[A");
    // Had the decoder still remembered the ESC, these two bytes would have become the up arrow.
    EXPECT_EQ(d.Next(), '[');
    EXPECT_EQ(d.Next(), 'A');
    EXPECT_EQ(d.Next(), std::nullopt);
}

TEST(KeyDecoder, HowTheBytesAreSplitIntoReadsChangesNothing) {
    // Mostly fragments that mean something only together, so random joins often form whole, cut
    // and broken sequences. The last piece is 31 bytes long, one short of the 32 at which an
    // endless sequence is dropped, so whatever follows it tests that limit.
    const std::vector<std::string> pieces = {"\x1b",
                                             "[",
                                             "O",
                                             "1",
                                             "2",
                                             ";",
                                             "5",
                                             "~",
                                             "A",
                                             "P",
                                             "Z",
                                             "$",
                                             "\r",
                                             "\n",
                                             "\x7f",
                                             "\xc3",
                                             "\xa9",
                                             "\xe2",
                                             "\x94",
                                             "\x80",
                                             "\xff",
                                             "a",
                                             std::string(1, '\0'),
                                             "\x1b[",
                                             "\x1bO",
                                             "\x1b[" + std::string(29, '7')};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int count = std::uniform_int_distribution(1, 40)(random);
        for (int i = 0; i < count; ++i)
            bytes +=
                pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        std::vector<std::string> reads;
        // Cuts the bytes into reads of 1 to 5; substr shortens the last one. No read can be empty,
        // which matters because Decode would take an empty one for a pause, and a pause may
        // rightly change the keys.
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 5)(random);
            reads.push_back(bytes.substr(at, n));
            at += n;
        }
        // The reference is the same bytes in a single read. Both sides expire only at the end, so
        // the cuts are their only difference.
        ASSERT_EQ(Decode(reads), Decode({bytes})) << round;
    }
}

// The cut character stands between the CR and the LF, and expiring drops it without a key. The LF
// must then not be joined to the earlier CR, so two Enters come out.
TEST(KeyDecoder, AnLfAfterAnExpiredCutCharacterIsAnEnter) {
    KeyDecoder d;
    d.Feed("\r\xc3");
    d.Expire();
    d.Feed("\n");
    // Nothing was taken between the feeds, so this also shows that finished keys wait in order.
    EXPECT_EQ(d.Next(), 13);
    EXPECT_EQ(d.Next(), 13);
}

}  // namespace
}  // namespace terminal
