// Reading TAV files: a table of small inline files, each compared with a compact listing of
// the hierarchy it gives, and the inputs that must end in the fatal numeric-format error.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model_test_support.h"
#include "platform/dos/io_error.h"
#include "volink/model/tav_numbers.h"
#include "volink/model/tav_reader.h"

namespace model {
namespace {

// One line per fact: the name, the top goal, each alternative with its position, each goal
// (goal-list order) with position, links and stated bounds "i:v:j".
std::string Listing(const AhpHierarchy* h) {
    // ReadTav gives a null pointer for text without a hierarchy. The word stands in for it, so the
    // tables can expect that result like any other.
    if (!h) return "none";
    std::ostringstream out;
    out << "name " << h->Name() << "\n";
    // Left out when the text names no top goal, so a missing "top" line in an expected listing is
    // itself checked.
    if (h->TopGoal()) out << "top " << h->TopGoal()->Name() << "\n";
    for (const AhpAlternative* a : h->Alternatives())
        out << "alt " << a->Name() << " @" << a->X << "," << a->Y << "\n";
    // The expected listings depend on the list's order, in which a goal created later comes first:
    // X named before Y is listed as Y, then X.
    for (const AhpGoal* g : h->Goals()) {
        out << "goal " << g->Name() << " @" << g->X << "," << g->Y;
        if (!g->Supergoals().Empty()) {
            out << " up";
            for (const AhpAlternative* e : g->Supergoals())
                out << " " << e->Name();
        }
        if (!g->Subgoals().Empty()) {
            out << " down";
            for (const AhpAlternative* e : g->Subgoals())
                out << " " << e->Name();
        }
        // Bounds come out sorted by i, then j, whatever their order in the text; 13 is the highest
        // index the reader accepts. The line "2 0.2 1" is listed as "2:0.2:1", and pairs without a
        // stated bound are skipped.
        for (int i = 1; i <= 13; ++i)
            for (int j = 1; j <= 13; ++j)
                if (double v = g->GetStatedBound(i, j); v != engine::kNoBound)
                    out << " " << i << ":" << v << ":" << j;
        out << "\n";
    }
    return out.str();
}

std::string ReadListing(const std::string& text) {
    // The temporary owner lives until the full expression ends, so the raw pointer stays valid
    // while Listing walks the hierarchy.
    return Listing(ReadTav(text, "T.TAV").get());
}

// The texts are C strings with LF line ends. Loops over them stop at the first zero byte, so a row
// cannot contain one; text with zeros needs a std::string, as in the test of holes.
struct Case {
    const char* what;
    const char* text;
    const char* listing;
};

// Three users share this table: the plain test, the CR LF test and BoundaryTexts. A new row must
// therefore give the same listing with either line end and however the text is cut up. In the row
// on real numbers, "14 2 1", "1 2 14" and "5 2 0" vanish because an index is outside 1 to 13,
// while "0 ... 0" ends the section.
const Case kCases[] = {
    {"no HIERARCHY line", "TOPGOAL\nG\nEND\n", "none"},
    {"only a WEIGHTS section", "WEIGHTS\nCar A[0.25,0.40]\n", "none"},
    {"keywords match the whole line exactly", "HIERARCHY \n hierarchy\nHierarchy\n", "none"},
    {"an empty file", "", "none"},
    {"ends after the name line", "junk before\nHIERARCHY\nMy model", "name My model\n"},
    {"ends right after HIERARCHY", "HIERARCHY", "name \n"},
    {"a duplicate alternative keeps its first entry",
     "HIERARCHY\nm\nALTERNATIVES\nA\n1 2\nB\n3 4\nA\n5 6\nC\n7 8\nEND\nEND\n",
     "name m\nalt A @1,2\nalt B @3,4\nalt C @7,8\n"},
    {"names keep 30 characters; a reference by those 30 finds the element",
     "HIERARCHY\nm\nTOPGOAL\nabcdefghijklmnopqrstuvwxyz0123456789\n"
     "GOAL\nabcdefghijklmnopqrstuvwxyz0123\n10 20\nEND\nEND\n",
     "name m\ntop abcdefghijklmnopqrstuvwxyz0123\ngoal abcdefghijklmnopqrstuvwxyz0123 @10,20\n"},
    {"integers: leading blanks, signs, anything after the last one",
     "HIERARCHY\nm\nALTERNATIVES\nA\n   -5 \t +7 and a comment\nEND\n", "name m\nalt A @-5,7\n"},
    {"a number is sought across line ends; the end of the text reads as 0",
     "HIERARCHY\nm\nALTERNATIVES\nA\n\n  \n12\n34\nB\n", "name m\nalt A @12,34\nalt B @0,0\n"},
    {"reals in any decimal or exponent form; i = j stored; out-of-range lines dropped",
     "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 5 2\n2 0.2 1\n1  5.0000000000E+00 3\n"
     "3 2.5e-1 1\n2 +3. 3\n3 .5 2\n4 1E1 4\n14 2 1\n1 2 14\n5 2 0\n1 99999 5\n"
     "0  0.0000000000E+00 0\nEND\nEND\n",
     "name m\ngoal G @0,0 1:5:2 1:5:3 1:99999:5 2:0.2:1 2:3:3 3:0.25:1 3:0.5:2 4:10:4\n"},
    {"the first line with i <= 0 ends the constraints, its v and j read",
     "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 2 2\n-1 9 9\n2 3 1\nSUBGOALS\nS\nEND\nEND\n",
     "name m\ngoal S @0,0\ngoal G @0,0 down S 1:2:2\n"},
    {"sections in any order; goals named before their section; unknown lines skipped",
     "HIERARCHY\nm\nsome note\nGOAL\nTop\n90 230\nSUBGOALS\nB\nA\nB\nEND\nremark\nEND\n"
     "TOPGOAL\nTop\nGOAL\nA\n210 200\nSUPERGOALS\nTop\nEND\nEND\nEND\n",
     "name m\ntop Top\ngoal A @210,200 up Top\ngoal B @0,0\ngoal Top @90,230 down B A\n"},
    {"a later TOPGOAL replaces an earlier one", "HIERARCHY\nm\nTOPGOAL\nX\nTOPGOAL\nY\nEND\n",
     "name m\ntop Y\ngoal Y @0,0\ngoal X @0,0\n"},
    {"a keyword with a trailing blank is an ordinary line",
     "HIERARCHY\nm\nGOAL\nG\n1 1\nEND \nSUBGOALS\nS\nEND \nEND\nEND\nEND\n",
     "name m\ngoal END  @0,0\ngoal S @0,0\ngoal G @1,1 down S END \n"},
    {"a further HIERARCHY replaces the first; WEIGHTS is skipped",
     "HIERARCHY\nfirst\nGOAL\nOld\n0 0\nEND\nEND\nWEIGHTS\nA[0.10,0.20]\nHIERARCHY\nsecond\n"
     "ALTERNATIVES\nZ\n9 9\nEND\nEND\nWEIGHTS\nZ[0.00,1.00]\n",
     "name second\nalt Z @9,9\n"},
    {"missing ENDs are accepted at the end of the text", "HIERARCHY\nm\nGOAL\nG\n5 6\nSUBGOALS\nS",
     "name m\ngoal S @0,0\ngoal G @5,6 down S\n"},
    {"a Ctrl-Z ends the text", "HIERARCHY\nm\nALTERNATIVES\nA\n1 1\n\x1a\nB\n2 2\nEND\n",
     "name m\nalt A @1,1\n"},
};

TEST(TavReader, InlineFiles) {
    for (const Case& c : kCases)
        EXPECT_EQ(ReadListing(c.text), c.listing) << c.what;
}

TEST(TavReader, CrLfAndLfAloneReadTheSame) {
    for (const Case& c : kCases) {
        std::string crlf;
        // Each LF becomes CR LF while the expected listing stays the same, so a CR left at the end
        // of a name or keyword would show up as a difference.
        for (const char* p = c.text; *p; ++p) {
            if (*p == '\n') crlf += '\r';
            crlf += *p;
        }
        EXPECT_EQ(ReadListing(crlf), c.listing) << c.what;
    }
}

TEST(TavReader, AlternativesBeyondThirteenAreReadAndDropped) {
    std::string text = "HIERARCHY\nm\nALTERNATIVES\n";
    // A14 and A15 are over the limit, but their position lines must still be consumed. Otherwise
    // "14 0" would be taken for a name and the reader would lose its place.
    for (int k = 1; k <= 15; ++k)
        text += "A" + std::to_string(k) + "\n" + std::to_string(k) + " 0\n";
    text += "END\nGOAL\nG\n1 2\nEND\nEND\n";
    auto h = ReadTav(text, "T.TAV");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Alternatives().Count(), 13);
    EXPECT_EQ(h->Alternatives()[12]->Name(), "A13");
    ASSERT_NE(h->FindGoal("G"), nullptr);
    // The goal's position shows that the reader was still in step after the dropped entries.
    EXPECT_EQ(h->FindGoal("G")->X, 1);
}

TEST(TavReader, LinkListsStopAtThirteenButStillCreateTheGoals) {
    std::string text = "HIERARCHY\nm\nGOAL\nP\n0 0\nSUBGOALS\n";
    // S1 to S13 fill the list. S14 and S15 find it full, yet each name still creates a goal in the
    // hierarchy.
    for (int k = 1; k <= 15; ++k)
        text += "S" + std::to_string(k) + "\n";
    text += "END\nSUPERGOALS\nQ\nEND\nEND\nEND\n";
    auto h = ReadTav(text, "T.TAV");
    EXPECT_EQ(h->FindGoal("P")->Subgoals().Count(), 13);
    EXPECT_NE(h->FindGoal("S15"), nullptr);
    EXPECT_FALSE(h->FindGoal("P")->HasChild(h->FindGoal("S14")));
    // The directions are read as they stand: Q does not list P.
    EXPECT_EQ(testing::Names(h->FindGoal("P")->Supergoals()), std::vector<std::string>{"Q"});
    // Only P's section mentions the link, and reading it adds nothing to Q's own list.
    EXPECT_TRUE(h->FindGoal("Q")->Subgoals().Empty());
}

TEST(TavReader, TheHierarchyIsItsOwnOwnerAndItsWeightsAreComputed) {
    auto h = ReadTav(
        "HIERARCHY\nm\nTOPGOAL\nG\nALTERNATIVES\nA\n0 0\nB\n0 0\nEND\n"
        "GOAL\nG\n0 0\nCONSTRAINTS\n1 2 2\n2 1 1\n0 0 0\nEND\nGOAL\nAside\n0 0\nCONSTRAINTS\n"
        "1 3 2\n14 1 1\n0 0 0\nEND\nEND\n",
        "T.TAV");
    EXPECT_EQ(h->Owner(), h.get());
    // The bound "1 2 2" means A weighs at most twice B, so A's share is at most 2/3; "2 1 1" means
    // B weighs at most as much as A, so A's share is at least 1/2.
    const AhpGoal& g = *h->TopGoal();
    EXPECT_FALSE(g.WeightInvalid());
    EXPECT_NEAR(g.GetWeights()[0].lower, 0.5, 1e-12);
    EXPECT_NEAR(g.GetWeights()[0].upper, 2.0 / 3, 1e-12);
    // Not below the top goal: never rebuilt, so still as read, intervals [0, 1].
    const AhpGoal& aside = *h->FindGoal("Aside");
    EXPECT_TRUE(aside.WeightInvalid());
    EXPECT_EQ(aside.Constraints().Size(), 0);
    // Stated bounds are kept apart from the computed constraints, so the 3 can be read back
    // although the constraint set is still empty.
    EXPECT_EQ(aside.GetStatedBound(1, 2), 3);
    EXPECT_EQ(aside.GetWeights()[0], (engine::WeightInterval{0, 1}));
}

TEST(TavReader, BoundsBeyondTheGroupAreDroppedWhenFirstComputed) {
    auto h = ReadTav(
        "HIERARCHY\nm\nTOPGOAL\nG\nALTERNATIVES\nA\n0 0\nB\n0 0\nEND\n"
        "GOAL\nG\n0 0\nCONSTRAINTS\n1 2 2\n3 4 1\n1 4 3\n0 0 0\nEND\nEND\n",
        "T.TAV");
    // With two alternatives the goal compares a group of two. Indices 3 and 4 pass the reader's
    // limit of 13, so these bounds go only when the load computes the top goal, and the 2 between
    // A and B stays.
    const AhpGoal& g = *h->TopGoal();
    EXPECT_EQ(g.GetStatedBound(1, 2), 2);
    EXPECT_EQ(g.GetStatedBound(3, 1), engine::kNoBound);
    EXPECT_EQ(g.GetStatedBound(1, 3), engine::kNoBound);
}

TEST(TavReader, MalformedNumbersAreFatal) {
    // Numbers are sought across line ends, so a missing one makes the next word the candidate:
    // without a position line for A, the name B is read as a number, and after a lone 0 the word
    // END is. The position 40000 fails because a signed 16-bit integer ends at 32767, and 1e999
    // because a double ends near 1.8e308.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"an alternative without its position line",
         "HIERARCHY\nm\nALTERNATIVES\nA\nB\n1 2\nEND\nEND\n"},
        {"a goal without its position line", "HIERARCHY\nm\nGOAL\nG\nSUBGOALS\nEND\nEND\n"},
        {"letters for a constraint value", "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 abc 2\n"},
        {"a value with letters attached", "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 5x 2\n"},
        {"an integer with letters attached", "HIERARCHY\nm\nALTERNATIVES\nA\n1 2b\nEND\n"},
        {"a terminator without its value before END",
         "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n0\nEND\nEND\n"},
        {"a position beyond 16 bits", "HIERARCHY\nm\nALTERNATIVES\nA\n40000 1\nEND\n"},
        {"a value beyond the floating range",
         "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 1e999 2\n"},
        {"signs only", "HIERARCHY\nm\nALTERNATIVES\nA\n- +\nEND\n"},
        {"a bare exponent", "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 E5 2\n"},
        {"infinity spelt out", "HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 inf 2\n"},
    };
    // ADD_FAILURE records the failure without leaving the test, so one row that raises no error
    // does not hide the rows after it.
    for (const auto& c : cases) {
        try {
            ReadTav(std::string(c.text), "BAD.TAV");
            ADD_FAILURE() << "no error: " << c.what;
        } catch (const dos::IoError& e) {
            EXPECT_EQ(e.Code(), dos::kInvalidNumericFormat) << c.what;
            EXPECT_EQ(e.FileName(), "BAD.TAV") << c.what;
        }
    }
}

// The text handed over in pieces of a fixed size, with stretches of zeros that it passes
// over unread when asked, as a sparse file's holes.
class PiecedSource : public TavSource {
  public:
    struct Hole {
        std::size_t from, to;  // [from, to) holds zeros
    };
    // Holes must lie within the text, as they are overwritten in place without a range check. The
    // stored text then differs from the argument, so a comparison has to use Text().
    PiecedSource(std::string text, std::size_t piece, std::vector<Hole> holes = {})
        : text_(std::move(text)), piece_(piece), holes_(std::move(holes)) {
        // Walks the member, since the parameter has already been moved from.
        for (const Hole& h : holes_)
            std::fill(text_.begin() + h.from, text_.begin() + h.to, '\0');
    }
    // Gives at most one piece however much is asked for, and 0 only at the end of the text when
    // size and piece are not zero. Zeros in a hole come out as ordinary bytes here; passing over
    // them is left to SkipZeros.
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, text_.size() - pos_});
        std::copy_n(text_.data() + pos_, n, buffer);
        pos_ += n;
        return n;
    }
    // Moves to the end of the hole the position stands in and returns the number of zeros passed,
    // or 0 outside any hole. At position 1500 in the hole [1000, 99000) it returns 97500, since a
    // part already read is not counted again.
    std::uint64_t SkipZeros() override {
        for (const Hole& h : holes_) {
            if (pos_ < h.from || pos_ >= h.to) continue;
            const std::size_t n = h.to - pos_;
            pos_ = h.to;
            skipped += n;
            return n;
        }
        return 0;
    }
    // The text as a whole, the holes' zeros included.
    const std::string& Text() const { return text_; }
    // Total of zeros passed over unread, which the test of holes compares with the hole's length.
    std::size_t skipped = 0;

  private:
    std::string text_;
    std::size_t piece_;
    // Index of the next byte, advanced by both Read and SkipZeros. It never goes back, so each
    // reading needs a fresh source.
    std::size_t pos_ = 0;
    std::vector<Hole> holes_;
};

// What a reading gives: the listing, or the error's code.
std::string Outcome(const std::function<std::unique_ptr<AhpHierarchy>()>& read) {
    // Turning the error into a string lets malformed texts be compared like good ones. The file
    // name is part of it, so both sides of a comparison must pass the same name.
    try {
        return Listing(read().get());
    } catch (const dos::IoError& e) {
        return "error " + std::to_string(e.Code()) + " " + e.FileName();
    }
}

std::string WholeOutcome(const std::string& text) {
    return Outcome([&] { return ReadTav(text, "T.TAV"); });
}

// The size given here is the reader's own; the source has a separate limit, and the two may
// differ.
std::string PiecedOutcome(PiecedSource& source, std::size_t pieceSize) {
    return Outcome([&] { return ReadTav(source, "T.TAV", pieceSize); });
}

// Texts whose lines, numbers and line ends fall across piece boundaries wherever they can.
std::vector<std::string> BoundaryTexts() {
    std::vector<std::string> texts;
    for (const Case& c : kCases) {
        texts.push_back(c.text);
        std::string crlf;
        for (const char* p = c.text; *p; ++p)
            crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        texts.push_back(crlf);
    }
    const std::string model =
        "HIERARCHY\r\nm\r\nTOPGOAL\r\nG\r\nALTERNATIVES\r\nA\r\n1 2\r\nB\r\n3 4\r\nEND\r\n"
        "GOAL\r\nG\r\n5 6\r\nCONSTRAINTS\r\n1  2.5000000000E+00 2\r\n0  0.0E+00 "
        "0\r\nEND\r\nEND\r\n";
    // A line far longer than what is kept, before and inside the hierarchy, ending in CR LF
    // and in LF alone; and lines of 254 to 258 characters ending in CR.
    texts.push_back(std::string(5000, 'x') + "\r\n" + model);
    texts.push_back("HIERARCHY\nm\n" + std::string(3000, 'y') + "\nTOPGOAL\nT\nEND\n");
    // The first line's CR is at index n and its LF at n + 1. With n = 255, a piece of 256 bytes
    // ends between the two; 254 and 256 do the same for pieces of 255 and 257.
    for (std::size_t n = 254; n <= 258; ++n)
        texts.push_back(std::string(n, 'z') + "\r" + "\nHIERARCHY\r\n" + std::string(n, 'n') +
                        "\r\nTOPGOAL\r\n" + std::string(n - 250, 't') + "\r\nEND\r\n");
    // Malformed numbers at the end of a piece, and a token of many digits.
    texts.push_back("HIERARCHY\nm\nALTERNATIVES\nA\n12 3x4\nEND\n");
    // Written out, the values are 2.5 and 2.5e1, but their tokens run over 700 and 400 characters,
    // so each spans several of the smaller pieces.
    texts.push_back("HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 " + std::string(700, '0') +
                    "2.50 2\n1 2.5e" + std::string(400, '0') + "1 3\n0 0 0\nEND\nEND\n");
    texts.push_back("HIERARCHY\nm\nGOAL\nG\n0 0\nCONSTRAINTS\n1 2.5e+ 2\n");
    return texts;
}

TEST(TavReader, TextInPiecesReadsAsTheWholeText) {
    for (const std::string& text : BoundaryTexts()) {
        // The whole text's outcome is the reference, errors included, so this test needs no
        // expected listings of its own.
        const std::string whole = WholeOutcome(text);
        // Size 1 puts a boundary between every two bytes, and 255 to 257 fall around the long
        // lines above. Even 4096 is less than the line of 5000 characters, so that one is always
        // split.
        for (std::size_t piece : {1, 2, 3, 7, 64, 255, 256, 257, 4096}) {
            PiecedSource source(text, piece);
            EXPECT_EQ(PiecedOutcome(source, piece), whole)
                << "piece " << piece << " text " << ::testing::PrintToString(text.substr(0, 80));
        }
    }
    // A piece larger than the source ever gives, and a stream, as well.
    for (const std::string& text : BoundaryTexts()) {
        // The reader may ask for 65536 bytes but gets at most 5, so a short read must not be taken
        // for the end of the text.
        PiecedSource source(text, 5);
        EXPECT_EQ(PiecedOutcome(source, 1 << 16), WholeOutcome(text));
        std::istringstream in(text);
        EXPECT_EQ(Outcome([&] { return ReadTav(in, "T.TAV"); }), WholeOutcome(text));
    }
}

TEST(TavReader, HolesAreReadAsTheirZerosAndPassedOverWhereNothingOfThemIsKept) {
    const std::string model = "HIERARCHY\nm\nTOPGOAL\nG\nALTERNATIVES\nA\n1 2\nEND\nEND\n";
    const std::string junk(100000, 'j');
    // Offsets count bytes of the text. In the last row the name starts at 20, so the hole [23, 25)
    // turns its "d" and "e" into zeros that belong to the kept name and have to be read.
    const struct {
        const char* what;
        std::string text;
        std::vector<PiecedSource::Hole> holes;
        bool passedOver;  // most of the hole is passed over unread
    } cases[] = {
        {"a hole in a line before the hierarchy", junk + "\n" + model, {{1000, 99000}}, true},
        {"a hole to the end of the file",
         model + junk,
         {{model.size() + 10, model.size() + 100000}},
         true},
        {"a hole from the start of a line: its first characters are zeros",
         junk + "\n" + model,
         {{0, 60000}},
         true},
        {"a hole from the first character of a name",
         "HIERARCHY\nm\nTOPGOAL\n" + junk + "\nEND\n",
         {{21, 50000}},
         true},
        {"a hole where a number is read",
         "HIERARCHY\nm\nALTERNATIVES\nA\n" + junk + "\nEND\n",
         {{30, 90000}},
         false},
        {"a hole inside the kept part of a line",
         "HIERARCHY\nm\nTOPGOAL\nabcdefgh\nEND\n",
         {{23, 25}},
         false},
    };
    for (const auto& c : cases) {
        for (std::size_t piece : {1, 100, 4096}) {
            PiecedSource source(c.text, piece, c.holes);
            // The reference reads the source's own text, zeros included, because c.text still has
            // the original letters where the holes are.
            EXPECT_EQ(PiecedOutcome(source, piece), WholeOutcome(source.Text()))
                << c.what << ", piece " << piece;
            const std::size_t hole = c.holes[0].to - c.holes[0].from;
            // The allowance covers zeros already fetched in pieces and the characters kept from a
            // line. For the hole of 98000 bytes and pieces of 4096, at least 98000 - 8192 - 256 =
            // 89552 must be passed over. Where the zeros matter to the result, none may be.
            if (c.passedOver)
                EXPECT_GE(source.skipped + 2 * piece + 256, hole) << c.what << ", piece " << piece;
            else
                EXPECT_EQ(source.skipped, 0u) << c.what << ", piece " << piece;
        }
    }
}

TEST(TavReader, AFailingStreamIsADiskReadError) {
    std::istringstream in("HIERARCHY\nm\n");
    // The stream holds good text but every read fails. Without a check of the stream's state this
    // would look like an empty file and give no hierarchy instead of an error.
    in.setstate(std::ios::badbit);
    try {
        ReadTav(in, "R.TAV");
        ADD_FAILURE() << "no error";
    } catch (const dos::IoError& e) {
        EXPECT_EQ(e.Code(), dos::kDiskReadError);
    }
    // The counterpart: reaching the end of a healthy stream is no error, even with the closing END
    // missing.
    std::istringstream good("HIERARCHY\nfrom a stream\n");
    EXPECT_EQ(ReadTav(good, "S.TAV")->Name(), "from a stream");
}

}  // namespace
}  // namespace model
