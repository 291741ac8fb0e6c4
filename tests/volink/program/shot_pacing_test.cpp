// A scripted `shot` shows the screen after every earlier line of the script was handled,
// also when a click lands while the program still asks about the button of the click before.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/backends/png_read.h"
#include "platform/graphics/colours.h"
#include "support/run_program.h"
#include "support/temp_tree.h"

namespace {

namespace fs = std::filesystem;

using gfx::kLightRed;
using gfx::kWhite;

struct Box {
    const char* name;
    int x, y;  // centre, as examples/CAR.TAV places it
};

constexpr Box kBestCar{"Best car", 90, 230};
constexpr Box kComfort{"Comfort", 210, 270};
constexpr Box kCarA{"Car A", 330, 170};
constexpr Box kCarC{"Car C", 330, 250};
constexpr Box kCarD{"Car D", 330, 290};

struct TwoClicks {
    Box first, second;
    bool secondMarked;  // false: the second click links or unlinks, and no box stays marked
};

void PrintTo(const TwoClicks& c, std::ostream* os) {
    *os << c.first.name << ", then " << c.second.name;
}

// The first click marks its box and asks at once whether the button is still held (to
// drag the box); the second click is what answers that question.
class ShotAfterTwoRightClicks : public ::testing::TestWithParam<TwoClicks> {};

TEST_P(ShotAfterTwoRightClicks, ShowsWhatTheSecondClickDid) {
    const TwoClicks& c = GetParam();
    testsupport::TempTree tree;
    std::ofstream(tree.Root() / "TAVGROUP.INI", std::ios::binary) << "V:\\\r\nV:\\\r\n";
    fs::copy_file(fs::path(VOLINK_EXAMPLES) / "CAR.TAV", tree.Root() / "CAR.TAV");
    std::ostringstream script;
    script << "click right " << c.first.x << ' ' << c.first.y << '\n'
           << "click right " << c.second.x << ' ' << c.second.y << '\n'
           << "shot page.png\nclick left 183 75\nkey y\n";
    std::ofstream(tree.Root() / "run.script", std::ios::binary) << script.str();
    const testsupport::RunResult r = testsupport::RunIn(
        tree.Root(), "VOLINK_DRIVE_V='" + tree.Root().string() +
                         "' '" VOLINK_BIN_DIR "/volink' --headless --script run.script CAR.TAV");
    ASSERT_EQ(r.status, 0) << r.err;

    const auto png = backends::testing::ReadPalettePng((tree.Root() / "page.png").string());
    ASSERT_TRUE(png.ok);
    // A box's top rows, above its text, hold only its fill.
    const auto fill = [&](const Box& b) { return int{png.indices[(b.y - 6) * 640 + b.x]}; };
    EXPECT_EQ(fill(c.first), kWhite) << c.first.name << " is still marked";
    EXPECT_EQ(fill(c.second), c.secondMarked ? kLightRed : kWhite) << c.second.name;
}

INSTANTIATE_TEST_SUITE_P(
    CarModel, ShotAfterTwoRightClicks,
    ::testing::Values(TwoClicks{kCarA, kCarC, true},       // same column: the mark moves
                      TwoClicks{kBestCar, kCarA, true},    // two columns away: the mark moves
                      TwoClicks{kComfort, kCarD, false}),  // next column: unlinked, unmarked
    [](const ::testing::TestParamInfo<TwoClicks>& info) {
        std::string name = std::string(info.param.first.name) + "Then" + info.param.second.name;
        std::erase(name, ' ');
        return name;
    });

}  // namespace
