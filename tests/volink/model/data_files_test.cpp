// Stored inputs, among them what fuzzing found: each file's name says how reading it must
// end ("loads_", "none_", "error106_"); a model that loads has sound intervals everywhere.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "model_test_support.h"
#include "platform/dos/io_error.h"
#include "volink/model/tav_reader.h"

namespace model {
namespace {

namespace fs = std::filesystem;

// Runs every stored model input through ReadTav and checks the ending its name prefix promises: a
// numeric format error, a null result or a loaded hierarchy. A hierarchy that loads goes through
// this helper twice, before and after Calculation, so the weights present after reading and the
// recomputed ones must both be finite and within 0 to 1. The 1e-9 of slack absorbs rounding: a
// lower end of -5e-10 still passes.
void ExpectSoundIntervals(const AhpHierarchy& h, const std::string& file) {
    for (const AhpGoal* g : h.Goals()) {
        for (const engine::WeightInterval& w : g->GetWeights()) {
            EXPECT_TRUE(std::isfinite(w.lower) && std::isfinite(w.upper))
                << file << " " << g->Name();
            EXPECT_GE(w.lower, -1e-9) << file << " " << g->Name();
            EXPECT_LE(w.upper, 1 + 1e-9) << file << " " << g->Name();
        }
    }
}

TEST(DataFiles, EachEndsAsItsNameSays) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(std::string(VOLINK_TEST_DATA) + "/model")) {
        const std::string name = entry.path().filename().string();
        const std::string text = testing::ReadBytes(entry.path().string());
        ++files;
        if (name.starts_with("error106_")) {
            try {
                ReadTav(text, name);
                ADD_FAILURE() << name << ": no error";
            } catch (const dos::IoError& e) {
                EXPECT_EQ(e.Code(), dos::kInvalidNumericFormat) << name;
            }
        } else if (name.starts_with("none_")) {
            EXPECT_EQ(ReadTav(text, name), nullptr) << name;
        } else {
            // A name with none of the three prefixes fails here, so a misnamed file cannot slip by
            // unchecked.
            ASSERT_TRUE(name.starts_with("loads_")) << name;
            auto h = ReadTav(text, name);
            ASSERT_NE(h, nullptr) << name;
            ExpectSoundIntervals(*h, name);
            h->Calculation();
            ExpectSoundIntervals(*h, name);
        }
    }
    // With an empty directory the loop would check nothing and the test would still pass.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace model
