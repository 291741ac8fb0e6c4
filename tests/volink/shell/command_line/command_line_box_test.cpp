/*
 * Runs the command line box on scripted keys and clicks and checks the text it returns, what it
 * drew and what it left behind. A Box builds a small directory tree and hands the script to the
 * rig; Run then opens the box, which uses up the script and returns when Enter, ESC or a left
 * click ends it. RunCases does this for tables of typing and clicking cases, while the other tests
 * look into the frames the rig kept. The help line modes are recorded in a list shared by the
 * whole process, so a new Box has to empty it first.
 */
#include "volink/shell/command_line_box.h"

#include <gtest/gtest.h>

#include <string>

#include "help_lines_double.h"
#include "volink/group/group_rig.h"

namespace shell {
namespace {

using grouptest::At;
using grouptest::GroupRig;
using grouptest::ShowsText;

constexpr int kGreen = ui::kGreen;

// C:\VOLINK (current) with models, C:\VOLINK\GRP with a group and member files.
struct Box {
    explicit Box(const std::string& script) : rig(script) {
        rig.tree.File("c/volink/A.TAV", "");
        rig.tree.File("c/volink/MODEL.TAV", "hello\r\n");
        rig.tree.File("c/volink/LONGNAME1.TAV", "");
        rig.tree.File("c/volink/grp/G1.GRP", "");
        rig.tree.File("c/volink/grp/MYGROUP.GRP", "members\r\n");
        rig.tree.File("c/volink/grp/M1.MOD", "");
        // EXPECT, since the ASSERT macros return from the function and do not compile in a
        // constructor.
        EXPECT_TRUE(rig.files.ChangeDirectory("\\VOLINK"));
        shelltest::HelpLineModes().clear();
    }
    CommandLineResult Run(int mode, std::string_view current) {
        return CommandLineBox(rig.dialogs, dirs, mode, current);
    }
    GroupRig rig;
    // File mode shows and uses the first directory, group mode the second.
    group::Directories dirs{"C:\\VOLINK", "C:\\VOLINK\\GRP"};
};

struct Case {
    const char* name;
    int mode;
    const char* current;
    std::string script;
    std::string text;
    // Tells Enter on an empty box from ESC or a left click, which also give an empty text.
    bool emptyEnter;
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Box for each case, so neither files, script nor recorded modes carry over to the
        // next.
        Box box(c.script);
        const CommandLineResult r = box.Run(c.mode, c.current);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.emptyEnter, c.emptyEnter);
        // Equal to a list of one: the help lines must be asked for exactly once, in the mode of
        // the box.
        EXPECT_EQ(shelltest::HelpLineModes(), std::vector<int>{c.mode});
        EXPECT_TRUE(box.rig.Restored()) << "the box left a trace";
    }
}

TEST(CommandLineBox, TypingInFileMode) {
    // Characters outside the allowed set are dropped one by one and the rest kept, so MO.DEL gives
    // MODEL. Tab adds the current name without .TAV to what is typed and the limit of eight still
    // holds: ABCD and MODEL make nine, cut to ABCDMODE. Enter on an empty box does not fall back
    // on the current name.
    RunCases({
        {"full stop not typeable", kFileMode, "", "type MO.DEL\nkey ENTER", "MODEL", false},
        {"Enter on MODEL", kFileMode, "", "type MODEL\nkey ENTER", "MODEL", false},
        {"Enter on an empty box", kFileMode, "X.TAV", "key ENTER", "", true},
        {"ESC", kFileMode, "", "type ABC\nkey ESC", "", false},
        {"left button", kFileMode, "", "type ABC\nclick left 300 300", "", false},
        {"eight at most", kFileMode, "", "type ABCDEFGHIJ\nkey ENTER", "ABCDEFGH", false},
        {"backspace", kFileMode, "", "type ABC\nkey BACKSPACE\ntype D\nkey ENTER", "ABD", false},
        {"backspace on empty", kFileMode, "", "key BACKSPACE\ntype A\nkey ENTER", "A", false},
        {"allowed set", kFileMode, "", "type a_Z9-+ *\\\nkey ENTER", "a_Z9", false},
        {"Tab types the default", kFileMode, "MODEL.TAV", "key TAB\nkey ENTER", "MODEL", false},
        {"Tab after typing", kFileMode, "MODEL.TAV", "type XY\nkey TAB\nkey ENTER", "XYMODEL",
         false},
        {"Tab is cut at eight", kFileMode, "MODEL.TAV", "type ABCD\nkey TAB\nkey ENTER", "ABCDMODE",
         false},
        {"Tab without a default", kFileMode, "MODEL", "key TAB\nkey ENTER", "", true},
        {"Shift+Tab does nothing", kFileMode, "", "key SHIFT-TAB\ntype A\nkey ENTER", "A", false},
        {"other extended keys", kFileMode, "", "key F1\nkey INSERT\ntype A\nkey ENTER", "A", false},
        {"control keys", kFileMode, "", "type A\x01\nkey ENTER", "A", false},
    });
}

TEST(CommandLineBox, TypingInGroupMode) {
    // Tab takes only the name out of the current value: -E MYGROUP.GRP gives MYGROUP. The typed
    // UTF-8 pair C3 A9 comes back as the single byte 82 of code page 437.
    RunCases({
        {"blanks and full stops", kGroupMode, "", "type -E G1.GRP\nkey ENTER", "-E G1.GRP", false},
        {"Tab types the group name", kGroupMode, "-E MYGROUP.GRP", "key TAB\nkey ENTER", "MYGROUP",
         false},
        {"Shift+Tab types the group directory", kGroupMode, "", "type /d\nkey SHIFT-TAB\nkey ENTER",
         "/dC:\\VOLINK\\GRP", false},
        {"seventy at most", kGroupMode, "", "type " + std::string(75, 'x') + "\nkey ENTER",
         std::string(70, 'x'), false},
        {"code page 437", kGroupMode, "", "type \xC3\xA9\nkey ENTER", "\x82", false},
    });
}

TEST(CommandLineBox, DrawsDirectoryPromptCurrentValueAndCursor) {
    Box box("type AB\nkey ENTER");
    box.Run(kFileMode, "MODEL.TAV");
    ASSERT_EQ(box.rig.frames.size(), 3u);  // empty, "A", "AB"
    const gfx::Page& f = box.rig.frames[0];
    EXPECT_EQ(At(f, 194, 151), ui::kBlack);
    EXPECT_EQ(At(f, 628, 338), ui::kBlack);
    EXPECT_EQ(At(f, 400, 300), kGreen);
    EXPECT_TRUE(ShowsText(f, 200, 163, "C:\\VOLINK", ui::kBlue, kGreen));
    EXPECT_TRUE(ShowsText(f, 200, 183, "Current File:", ui::kBlack, kGreen));
    EXPECT_TRUE(ShowsText(f, 208, 193, "MODEL.TAV", ui::kBlack, kGreen));
    EXPECT_TRUE(ShowsText(f, 200, 223, "New File name:", ui::kBlack, kGreen));
    for (int y = 225; y <= 233; ++y)
        EXPECT_EQ(At(f, 208, y), ui::kBlack) << y;  // the cursor
    EXPECT_EQ(At(f, 208, 224), kGreen);
    const gfx::Page& typed = box.rig.frames[2];
    EXPECT_TRUE(ShowsText(typed, 208, 233, "AB", ui::kBlack, kGreen, false));
    // Characters are 8 pixels wide, so after two of them the cursor stands at 208 + 2 * 8 = 224.
    EXPECT_EQ(At(typed, 224, 229), ui::kBlack);  // the cursor moved on
}

TEST(CommandLineBox, GroupModeWrapsAt53) {
    // The first line starts one character in, at x 208, and holds 52: the last of them stands at
    // 208 + 51 * 8 = 616. The 53rd goes to x 200, 10 rows lower. The current value of 54
    // characters breaks at the same place and leaves cD for its second line.
    const std::string text = std::string(52, 'a') + "W";
    Box box("type " + text + "\nkey ENTER");
    const std::string current = std::string(53, 'c') + "D";
    EXPECT_EQ(box.Run(kGroupMode, current).text, text);
    const gfx::Page& f = box.rig.frames.back();
    EXPECT_TRUE(ShowsText(f, 200, 163, "C:\\VOLINK\\GRP", ui::kBlue, kGreen));
    EXPECT_TRUE(ShowsText(f, 200, 183, "Current parameters and group name:", ui::kBlack, kGreen));
    // The current value wraps too: its 53rd character starts the second line.
    EXPECT_TRUE(ShowsText(f, 616, 193, "c", ui::kBlack, kGreen, false));
    EXPECT_TRUE(ShowsText(f, 200, 203, "cD", ui::kBlack, kGreen));
    EXPECT_TRUE(ShowsText(f, 200, 223, "Give parameter or group name:", ui::kBlack, kGreen));
    EXPECT_TRUE(ShowsText(f, 208, 233, "a", ui::kBlack, kGreen, false));
    EXPECT_TRUE(ShowsText(f, 616, 233, "a", ui::kBlack, kGreen, false));  // the 52nd
    EXPECT_TRUE(ShowsText(f, 200, 243, "W", ui::kBlack, kGreen, false));  // the 53rd
    EXPECT_TRUE(box.rig.Restored());
}

// The right button: a listing for an empty text or a bare extension, the viewer otherwise.
TEST(CommandLineBox, TabOnAGroupNameComposesItsGroupFileAndTypesNothing) {
    // With a name typed, Tab opens the list of members instead of typing the current group. G1.GRP
    // starts empty, so the M1.MOD line found in it afterwards comes from the entry clicked here.
    Box box("type G1\nkey TAB\n" + grouptest::ClickEntry("left", 1) +
            "click right 300 10\nkey ENTER");
    EXPECT_EQ(box.Run(kGroupMode, "-E OLD.GRP").text, "G1");
    EXPECT_EQ(testsupport::Slurp(box.rig.C("volink/grp/G1.GRP")), "M1.MOD\r\n");
    EXPECT_TRUE(box.rig.Restored());
}

TEST(CommandLineBox, RightButton) {
    // List entries are 10 rows apart: a click at y 30 takes the first, at y 40 the second. The
    // choice goes in without its extension and replaces only the typed one, so -E .MOD becomes -E
    // M1. ESC in that list still removes the .MOD, which leaves the box empty for Enter.
    RunCases({
        {"empty file mode lists *.TAV of 8.3 names (LONGNAME1.TAV left out)", kFileMode, "",
         "click right 300 300\nclick left 20 40\nclick right 300 10\nkey ENTER", "MODEL", false},
        {"a cancelled listing types nothing", kFileMode, "",
         "type X\nclick right 300 300\nkey ESC\nkey ENTER", "X", false},
        {"empty group mode lists *.GRP", kGroupMode, "",
         "click right 300 300\nclick left 20 30\nclick right 300 10\nkey ENTER", "G1", false},
        {"an extension is replaced by the choice", kGroupMode, "",
         "type -E .MOD\nclick right 300 300\nclick left 20 30\nclick right 300 10\nkey ENTER",
         "-E M1", false},
        {"and erased when nothing is chosen", kGroupMode, "",
         "type .MOD\nclick right 300 300\nkey ESC\nkey ENTER", "", true},
        {"a name is viewed", kFileMode, "", "type MODEL\nclick right 300 300\nkey ESC\nkey ENTER",
         "MODEL", false},
    });
}

// The list window leaves thick lines behind; the cursor must not wipe the characters beside it.
TEST(CommandLineBox, TypingAfterAListKeepsEveryColumn) {
    Box box(
        "type .MOD\nclick right 300 300\nclick left 20 30\nclick right 300 10\n"
        "type \xE2\x96\x88\xE2\x96\x88\nkey ENTER");  // two full blocks
    EXPECT_EQ(box.Run(kGroupMode, "").text, "M1\xDB\xDB");
    const gfx::Page& f = box.rig.frames.back();
    // M1 fills x 208 to 223, so the two blocks cover 224 to 239. A cursor wiped with a thick line
    // would leave green columns in them.
    for (int x = 224; x < 240; ++x)
        for (int y = 226; y <= 233; ++y)
            ASSERT_EQ(At(f, x, y), ui::kBlack) << x << "," << y;
    EXPECT_TRUE(box.rig.Restored());
}

TEST(CommandLineBox, RightButtonShowsTheListOrTheFile) {
    {
        SCOPED_TRACE("PickFileName(.TAV)");
        Box box("click right 300 300\nkey ESC\nkey ENTER");
        box.Run(kFileMode, "");
        // ASSERT, because frames[1] below would be read out of range if the list had drawn no
        // frame.
        ASSERT_GE(box.rig.frames.size(), 2u);
        const gfx::Page& list = box.rig.frames[1];
        EXPECT_TRUE(ShowsText(list, 10, 15, "*.TAV", ui::kBlack, ui::kLightGrey));
        EXPECT_TRUE(ShowsText(list, 10, 35, "A.TAV", ui::kBlack, ui::kLightGrey));
        // LONGNAME1.TAV, which the line could not hold, is left out.
        EXPECT_TRUE(ShowsText(list, 10, 45, "MODEL.TAV", ui::kBlack, ui::kLightGrey));
    }
    // The viewer completes the typed name by mode: .TAV in the current directory, or the group
    // directory in front and .GRP behind.
    struct View {
        int mode;
        const char *typed, *path, *first;
    } views[] = {
        {kFileMode, "MODEL", "MODEL.TAV", "hello"},
        {kGroupMode, "MYGROUP", "C:\\VOLINK\\GRP\\MYGROUP.GRP", "members"},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.path);
        Box box(std::string("type ") + v.typed + "\nclick right 300 300\nkey ESC\nkey ENTER");
        EXPECT_EQ(box.Run(v.mode, "").text, v.typed);
        bool shown = false;
        // The viewer's place among the frames is not fixed, so all are searched; path and first
        // line must appear in the same one.
        for (const gfx::Page& f : box.rig.frames)
            shown = shown || (ShowsText(f, 10, 15, v.path, ui::kBlack, ui::kLightGrey) &&
                              ShowsText(f, 10, 35, v.first, ui::kBlack, ui::kLightGrey));
        EXPECT_TRUE(shown);
        EXPECT_TRUE(box.rig.Restored());
    }
}

}  // namespace
}  // namespace shell
