// The weights output file: asked for by the input box, written under the typed name in the
// DOS current directory, with the message boxes for a file that cannot be created or
// written.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "panel_rig.h"
#include "support/in_child.h"
#include "support/temp_tree.h"
#include "volink/model/model_files.h"
#include "volink/model/print_weights.h"
#include "volink/model/weights_lines.h"
#include "volink/ui/dialogs.h"
#include "volink/views/weights_file.h"

namespace views {
namespace {

using testing::FlatModel;
using testing::Rig;

const std::string kCar = std::string(VOLINK_EXAMPLES) + "/CAR.TAV";

// A failed load is reported here but cannot end the calling test, so callers assert the pointer
// before they use it.
std::unique_ptr<model::AhpHierarchy> CarModel() {
    dos::FileSystem files;
    auto loaded = model::LoadModel(files, kCar);
    EXPECT_EQ(loaded.status, model::LoadStatus::kLoaded);
    return std::move(loaded.hierarchy);
}

// A rig with the panel showing the model.
struct FileRig {
    // The script is the user's whole input, played back as the dialogs ask for it. Init comes
    // before refresh, and the refresh sets the laidOutCount that the panel carries into Write.
    FileRig(const model::AhpHierarchy& model, const std::string& script)
        : rig(script), dialogs(rig.ctx) {
        InitWeightPanel(rig.ctx, panel);
        RefreshWeightPanel(rig.ctx, panel, model);
    }
    void Write(const model::AhpHierarchy& model) { WriteWeightsFile(dialogs, panel, model); }
    std::vector<std::string> Entries() const { return rig.tree.Entries(); }
    std::string Contents(const std::string& name) const {
        return testsupport::Slurp(rig.tree / name);
    }

    // The order of these members matters: dialogs is built from rig.ctx, so the rig must be
    // constructed first and destroyed last.
    Rig rig;
    ui::Dialogs dialogs;
    WeightPanel panel;
};

// The picture of the message box with this text over the same panel, as a user sees it.
gfx::Page MessagePicture(const model::AhpHierarchy& model, const std::string& text) {
    // The one ENTER closes the box, but the picture was taken at the query that waited for it and
    // so still holds the box. A new panel built from the same model makes the surroundings match,
    // so whole pages can be compared.
    FileRig ref(model, "key ENTER");
    ref.dialogs.MessageBox(text, ui::kPressAnyKey);
    return ref.rig.lastWaitPicture;
}

// " 2.5000000000E-01": a blank, a digit, a point, ten decimals, E, a sign, two digits.
bool IsExponent17(std::string_view s) {
    // Indexes s without a check of its own; the size test stands first in the && chain below, so
    // positions up to 16 exist when this runs.
    const auto digits = [&](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (s[i] < '0' || s[i] > '9') return false;
        return true;
    };
    // By position: 0 blank, 1 digit, 2 point, 3 to 12 decimals, 13 the E, 14 its sign, 15 and 16
    // the exponent, which makes 17.
    return s.size() == 17 && s[0] == ' ' && digits(1, 1) && s[2] == '.' && digits(3, 10) &&
           s[13] == 'E' && (s[14] == '+' || s[14] == '-') && digits(15, 2);
}

TEST(WeightsFile, TheExampleModelsLinesUnderTheNameAsTyped) {
    auto model = CarModel();
    ASSERT_TRUE(model);
    // The printed weights serve as a second source for the expected text, beside
    // FormatWeightsLines.
    std::ostringstream printed, err;
    ASSERT_EQ(model::PrintWeights(dos::FileSystem{}, kCar, printed, err), 0);

    FileRig fr(*model, "type W.TXT\nkey ENTER\n");
    fr.Write(*model);
    EXPECT_TRUE(fr.rig.AllInputUsed());
    // Exactly the one file, its name as typed (no extension added), no temporary left.
    EXPECT_EQ(fr.Entries(), std::vector<std::string>{"W.TXT"});
    const std::string text = fr.Contents("W.TXT");
    EXPECT_EQ(text, printed.str());
    EXPECT_EQ(text, model::FormatWeightsLines(*model));

    // One line per alternative in model order: name TAB bound TAB bound CR LF.
    const model::ElementList& alternatives = model->Alternatives();
    ASSERT_EQ(alternatives.Count(), 4);
    // A view into text, cut from the front line by line; text must outlive it.
    std::string_view rest = text;
    for (int j = 0; j < alternatives.Count(); ++j) {
        const std::string& name = alternatives[j]->Name();
        // The name plus 38 characters: with a name of 5, the TABs are at 5 and 23, the bounds at 6
        // and 24, and CR LF at 41 and 42.
        const std::size_t length = name.size() + 1 + 17 + 1 + 17 + 2;
        // Must stop the test when the rest is too short, because the indexing below would run past
        // the end of the line.
        ASSERT_GE(rest.size(), length);
        const std::string_view line = rest.substr(0, length);
        EXPECT_EQ(line.substr(0, name.size() + 1), name + "\t");
        EXPECT_TRUE(IsExponent17(line.substr(name.size() + 1, 17))) << line;
        EXPECT_EQ(line[name.size() + 18], '\t');
        EXPECT_TRUE(IsExponent17(line.substr(name.size() + 19, 17))) << line;
        EXPECT_EQ(line.substr(length - 2), "\r\n");
        rest.remove_prefix(length);
    }
    // Four lines use up the text, so there is no heading, trailer or end-of-file character.
    EXPECT_EQ(rest, "");
}

TEST(WeightsFile, ReplacesAnExistingFileOfAnyLetterCase) {
    auto model = FlatModel(2);
    // Typed in lower case while the file on disk is in upper case: DOS names ignore case, so the
    // one entry keeps its old spelling and gets new contents.
    FileRig fr(*model, "type w.txt\nkey ENTER\n");
    fr.rig.tree.File("W.TXT", "old contents\r\n");
    fr.Write(*model);
    EXPECT_EQ(fr.Entries(), std::vector<std::string>{"W.TXT"});
    EXPECT_EQ(fr.Contents("W.TXT"),
              "Alternative1\t 0.0000000000E+00\t 1.0000000000E+00\r\n"
              "Alternative2\t 0.0000000000E+00\t 1.0000000000E+00\r\n");
}

TEST(WeightsFile, NoAlternativesShownAsksNothing) {
    auto model = FlatModel(0);
    FileRig fr(*model, "type W.TXT\nkey ENTER\n");
    // Both counters are read after the rig is built, since drawing the panel already changes the
    // screen.
    const std::uint64_t generation = fr.rig.screen.generation;
    const std::uint64_t queries = fr.rig.host.Queries();
    fr.Write(*model);
    // Compared before AllInputUsed below, which itself asks the host for a key.
    EXPECT_EQ(fr.rig.host.Queries(), queries);
    EXPECT_EQ(fr.rig.screen.generation, generation);
    // The script is still waiting, which shows that no input box took the name.
    EXPECT_FALSE(fr.rig.AllInputUsed());
    EXPECT_TRUE(fr.Entries().empty());
}

TEST(WeightsFile, AnEmptyAnswerOrEscWritesNothing) {
    auto model = FlatModel(2);
    // Three ways to give no name: ENTER on an empty box, ESC after typing, and a left click at 5,
    // 5 after typing.
    for (const char* script :
         {"key ENTER\n", "type W.TXT\nkey ESC\n", "type W.TXT\nclick left 5 5\n"}) {
        SCOPED_TRACE(script);
        FileRig fr(*model, script);
        const gfx::Screen before = fr.rig.screen;
        fr.Write(*model);
        EXPECT_TRUE(fr.rig.AllInputUsed());
        EXPECT_TRUE(fr.Entries().empty());
        // The box has to put back what it covered, on both pages.
        EXPECT_EQ(fr.rig.screen.pages, before.pages);
    }
}

TEST(WeightsFile, AlternativesWithoutATopGoalGiveAnEmptyFile) {
    // FlatModel would add a top goal, so the model is built by hand. One alternative is laid out,
    // hence the name is asked for, but without a top goal there are no weights to write.
    auto model = model::AhpHierarchy::NewHierarchy("TEST");
    model->AddAlternative("Car A");
    FileRig fr(*model, "type W.TXT\nkey ENTER\n");
    ASSERT_EQ(fr.panel.laidOutCount, 1);
    fr.Write(*model);
    EXPECT_EQ(fr.Entries(), std::vector<std::string>{"W.TXT"});
    EXPECT_EQ(fr.Contents("W.TXT"), "");
}

TEST(WeightsFile, AFileThatCannotBeCreatedGetsTheOpeningMessage) {
    auto model = FlatModel(2);
    const std::string name = "NODIR\\W.TXT";
    // The first ENTER accepts the name and the second closes the message box. Without a box the
    // second would be left over and AllInputUsed would fail.
    FileRig fr(*model, "type " + name + "\nkey ENTER\nkey ENTER\n");
    const gfx::Screen before = fr.rig.screen;
    fr.Write(*model);
    // Must come before AllInputUsed: that asks for input once more, and the picture would then be
    // of the restored screen.
    EXPECT_EQ(fr.rig.lastWaitPicture,
              MessagePicture(*model, "Error in opening file '" + name + "'."));
    EXPECT_TRUE(fr.rig.AllInputUsed());
    EXPECT_TRUE(fr.Entries().empty());
    EXPECT_EQ(fr.rig.screen.pages, before.pages);
}

TEST(WeightsFile, AReadOnlyDirectoryGetsTheOpeningMessage) {
    auto model = FlatModel(2);
    const gfx::Page expected = MessagePicture(*model, "Error in opening file 'W.TXT'.");
    // The superuser writes anywhere: the directory binds only an ordinary user.
    const int status = testsupport::ExitStatusInChild([&] {
        if (!testsupport::BecomeOrdinaryUser()) return 10;
        // Built after the change of user, so that the temporary directory belongs to the user who
        // must change its mode.
        FileRig fr(*model, "type W.TXT\nkey ENTER\nkey ENTER\n");
        // Read and search without write: the directory can still be listed, but no file can be
        // created in it.
        chmod(fr.rig.tree.Root().c_str(), 0555);
        fr.Write(*model);
        // Write permission comes back before the rig and its temporary tree go out of scope.
        chmod(fr.rig.tree.Root().c_str(), 0755);
        if (fr.rig.lastWaitPicture != expected) return 3;
        if (!fr.rig.AllInputUsed()) return 1;
        if (!fr.Entries().empty()) return 2;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

TEST(WeightsFile, AFailingWriteGetsTheWritingMessageAndKeepsTheOldFile) {
    auto model = CarModel();
    ASSERT_TRUE(model);
    const gfx::Page expected = MessagePicture(*model, "Error in writing file 'W.TXT'.");
    // If the two messages looked alike, the comparison in the child could not tell a failed write
    // from a failed open.
    ASSERT_NE(expected, MessagePicture(*model, "Error in opening file 'W.TXT'."));
    const std::string old = "old contents\r\n";
    // As on a full disk: the new file cannot grow beyond 64 bytes (the lines need about 180).
    const int status = testsupport::ExitStatusInChild([&] {
        FileRig fr(*model, "type W.TXT\nkey ENTER\nkey ENTER\n");
        fr.rig.tree.File("W.TXT", old);
        // Set after the old file of 14 bytes is in place. The limit holds for the whole process,
        // so it is confined to the child. Four lines take 4 * 38 = 152 bytes even without the
        // names, well over 64.
        testsupport::LimitFileSize(64);
        fr.Write(*model);  // returns: the program goes on
        if (fr.rig.lastWaitPicture != expected) return 4;
        if (!fr.rig.AllInputUsed()) return 1;
        // One entry means that no partly written file stays behind.
        if (fr.Entries() != std::vector<std::string>{"W.TXT"}) return 2;
        // The old text survives, so the new lines must not go over it before they are completely
        // written.
        if (fr.Contents("W.TXT") != old) return 3;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace views
