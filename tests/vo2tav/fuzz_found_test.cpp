// Inputs the fuzz targets found, kept under tests/data/vo2tav with names that say what
// each checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "vo2tav/element_reader.h"
#include "vo2tav/lexer.h"
#include "vo2tav/status_text.h"
#include "vo2tav/tav_writer.h"

namespace vo2tav {
namespace {

std::string Data(const std::string& name) {
    std::ifstream in(std::filesystem::path(VOLINK_TEST_DATA) / "vo2tav" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    ToTextMode(s);
    return s;
}

std::string Renamed(std::string text, const std::string& to) {
    const std::size_t at = text.find("\"END\"");
    text.replace(at + 1, 3, to);
    return text;
}

TEST(FuzzFound, AnElementNamedEndIsRefusedSinceItWouldCloseTheListsOfTheTavFile) {
    const std::string text = Data("element_named_END.mod");
    ASSERT_NE(text.find("\"END\""), std::string::npos);
    {
        ConverterModel model;
        EXPECT_EQ(ReadFirstModel(text, model), kStringExpected);
        EXPECT_EQ(model.statusText, "string expected in END");
        EXPECT_EQ(model.currentElementName, "END");
    }
    {
        // As a later member too.
        ConverterModel model;
        ASSERT_EQ(ReadFirstModel(Renamed(text, "Mid"), model), kOk) << model.statusText;
        EXPECT_EQ(MergeModel(text, model), kStringExpected);
        EXPECT_EQ(model.statusText, "string expected in END");
    }
    // Only the keyword itself: letter case and blanks make other names.
    for (const char* name : {"End", "end", "END ", " END", "ENDS"}) {
        ConverterModel model;
        ASSERT_EQ(ReadFirstModel(Renamed(text, name), model), kOk) << name;
        std::string out;
        ASSERT_TRUE(WriteTav(model, out).ok) << name;
        EXPECT_NE(out.find("\r\n" + std::string(name) + "\r\n"), std::string::npos) << name;
    }
}

TEST(FuzzFound, ZeroCodesOfALaterMemberKeepTheUpperBoundsStatedBeforeThem) {
    // No judgment, then 3 4 3, then 0 0 0, then 2 2 2: the intervals are 0 .. 3, 0 .. 4 and
    // 0 .. 3. Starting again from 1 .. 1 at the fourth member lost the second one's bounds.
    ConverterModel model;
    const std::string dir = "zero_codes_keep_upper_bounds/";
    ASSERT_EQ(ReadFirstModel(Data(dir + "1_NOJUDG.MOD"), model), kOk) << model.statusText;
    for (const char* name : {"2_JUDGED.MOD", "3_ZEROS.MOD", "4_TWOS.MOD"})
        ASSERT_EQ(MergeModel(Data(dir + name), model), kOk) << name << model.statusText;
    const ModelElement* g = model.At(0, 0);
    ASSERT_NE(g, nullptr);
    const float upper[] = {3.0f, 4.0f, 3.0f};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(g->lower[static_cast<std::size_t>(p)], 0.0f) << p;
        EXPECT_EQ(g->upper[static_cast<std::size_t>(p)], upper[p]) << p;
    }
}

}  // namespace
}  // namespace vo2tav
