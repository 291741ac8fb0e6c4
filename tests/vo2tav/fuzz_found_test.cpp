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

}  // namespace
}  // namespace vo2tav
