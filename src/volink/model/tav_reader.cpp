/*
 * Parses model text in two layers: a scanner that hands out lines and numbers from one shared
 * position, and a reader that follows the nested sections and fills a hierarchy. Goals are found
 * or created by name wherever they are mentioned, so a goal may be referred to before its own
 * section. Constraints are only recorded during reading; Calculation runs once at the end, on the
 * hierarchy that is returned. Lines and tokens are views, so the text must outlive the parse.
 */
#include "volink/model/tav_reader.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "platform/dos/io_error.h"

namespace model {

namespace {

using engine::Real;

constexpr std::size_t kMaxLineLength = 255;

// The text as a stream of lines and numbers.
class Scanner {
  public:
    Scanner(std::string_view text, const std::string& fileName) : fileName_(fileName) {
        if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
        text_ = text;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }

    // The rest of the current line (at most 255 characters, without its line end); the
    // position moves to the next line. Empty at the end of the text.
    std::string_view ReadLine() {
        std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        // Drops one CR before the line end; the end > pos_ test keeps the look-back inside the
        // current line. For "END\r\n" at position 0, end is 4, stop is 3 and the next line starts
        // at 5.
        std::size_t stop = (end > pos_ && text_[end - 1] == '\r') ? end - 1 : end;
        std::string_view line = text_.substr(pos_, stop - pos_);
        pos_ = end < text_.size() ? end + 1 : end;
        // The cut comes after pos_ has moved on, so characters past the limit are dropped and not
        // read as another line.
        return line.substr(0, std::min(line.size(), kMaxLineLength));
    }

    void SkipLine() { ReadLine(); }

    int ReadInteger() {
        std::string_view token = NextToken();
        if (token.empty()) return 0;
        std::size_t k = 0;
        bool negative = false;
        if (token[0] == '+' || token[0] == '-') negative = token[k++] == '-';
        // A sign with no digits after it is an error.
        if (k == token.size()) Fail();
        long value = 0;
        for (; k < token.size(); ++k) {
            if (token[k] < '0' || token[k] > '9') Fail();
            value = value * 10 + (token[k] - '0');
            // Testing inside the loop stops long digit strings before value can overflow. 32768
            // itself must pass here, since "-32768" is valid; without the minus sign it is
            // rejected after the loop.
            if (value > 32768) Fail();  // beyond a 16-bit integer
        }
        if (negative) value = -value;
        if (value > 32767) Fail();
        return static_cast<int>(value);
    }

    Real ReadReal() {
        std::string_view token = NextToken();
        if (token.empty()) return 0;
        // Checked first because strtod alone would also take forms such as "inf", "nan" and
        // hexadecimal, or stop early at trailing characters.
        if (!IsRealSyntax(token)) Fail();
        // strtod needs a terminating null, which a view into the text does not have.
        std::string copy(token);
        // strtod sets errno on a range error but does not clear it on success, so an old ERANGE
        // would be mistaken for a new one.
        errno = 0;
        char* end = nullptr;
        Real value = std::strtod(copy.c_str(), &end);
        // Overflow is an error; a value too small to represent reads as (nearly) zero.
        if (errno == ERANGE && (value > 1 || value < -1)) Fail();
        return value;
    }

  private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // [+-] digits [. digits] | [+-] . digits, then optionally e|E [+-] digits.
    static bool IsRealSyntax(std::string_view t) {
        std::size_t k = 0;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        // Counts digits on both sides of the point together, so "5." and ".5" pass while "."
        // fails.
        std::size_t digits = 0;
        while (k < t.size() && IsDigit(t[k]))
            ++k, ++digits;
        if (k < t.size() && t[k] == '.') {
            ++k;
            while (k < t.size() && IsDigit(t[k]))
                ++k, ++digits;
        }
        if (digits == 0) return false;
        if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
            ++k;
            if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
            std::size_t exponentDigits = 0;
            while (k < t.size() && IsDigit(t[k]))
                ++k, ++exponentDigits;
            if (exponentDigits == 0) return false;
        }
        return k == t.size();
    }

    std::string_view NextToken() {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
        std::size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_]))
            ++pos_;
        // The blank that ended the token is still unread, so a SkipLine after the last number
        // finishes that number's line and not the one after it.
        return text_.substr(start, pos_ - start);
    }

    [[noreturn]] void Fail() const { throw dos::IoError(dos::kInvalidNumericFormat, fileName_); }

    std::string_view text_;
    std::size_t pos_ = 0;
    const std::string& fileName_;
};

class Reader {
  public:
    Reader(std::string_view text, const std::string& fileName) : in_(text, fileName) {}

    std::unique_ptr<AhpHierarchy> ReadAll() {
        std::unique_ptr<AhpHierarchy> result;
        while (!in_.AtEnd()) {
            if (in_.ReadLine() != "HIERARCHY") continue;
            // A later hierarchy replaces and frees the one read before it.
            result = ReadHierarchy();
        }
        if (result) result->Calculation();
        return result;
    }

  private:
    // Reads section keywords until "END" or the end of the text.
    template <typename Body>
    void UntilEnd(Body body) {
        // Each nested call consumes its own "END"; when the text runs out, all open sections
        // simply close.
        while (!in_.AtEnd()) {
            std::string_view line = in_.ReadLine();
            if (line == "END") return;
            body(line);
        }
    }

    std::string_view ReadName() { return CutName(in_.ReadLine()); }

    void ReadPosition(AhpAlternative* element) {
        // Both numbers are read even when element is null, to keep the scanner in step with the
        // text.
        int x = in_.ReadInteger();
        int y = in_.ReadInteger();
        in_.SkipLine();
        if (element) {
            // ReadInteger has already limited the value to -32768..32767, so the cast loses
            // nothing.
            element->X = static_cast<std::int16_t>(x);
            element->Y = static_cast<std::int16_t>(y);
        }
    }

    std::unique_ptr<AhpHierarchy> ReadHierarchy() {
        auto hierarchy = AhpHierarchy::NewHierarchy(ReadName());
        hierarchy->SetOwner(hierarchy.get());
        // Set before the sections are read, because the methods below reach the hierarchy through
        // h_; ownership stays with the local pointer.
        h_ = hierarchy.get();
        // Lines that match no keyword are passed over.
        UntilEnd([&](std::string_view keyword) {
            if (keyword == "GOAL") {
                // A second section with the same name continues the same goal: its position is
                // overwritten and its lists grow.
                ReadGoalBody(*h_->FindOrCreateGoal(ReadName()));
            } else if (keyword == "TOPGOAL") {
                std::string_view name = ReadName();
                // Makes sure a goal of this name exists before it is named as top goal, even if
                // its section comes later.
                h_->FindOrCreateGoal(name);
                h_->SetTopGoal(name);
            } else if (keyword == "ALTERNATIVES") {
                ReadAlternatives();
            }
        });
        return hierarchy;
    }

    void ReadAlternatives() {
        UntilEnd([&](std::string_view line) {
            std::string_view name = CutName(line);
            // A repeated name keeps the position given first.
            if (h_->FindAlternative(name)) {
                in_.SkipLine();  // the entry's position line
                return;
            }
            // A 14th alternative is not kept, but its position line is still read.
            ReadPosition(h_->AddAlternative(name));
        });
    }

    void ReadGoalBody(AhpGoal& goal) {
        ReadPosition(&goal);
        UntilEnd([&](std::string_view keyword) {
            if (keyword == "SUPERGOALS" || keyword == "SUBGOALS") {
                ElementList& list = keyword == "SUBGOALS" ? goal.Subgoals() : goal.Supergoals();
                UntilEnd([&](std::string_view line) {
                    AhpGoal* other = h_->FindOrCreateGoal(CutName(line));
                    // Only this goal's list changes, and a repeated name adds no second entry.
                    if (!list.Contains(other)) list.Append(other);
                });
            } else if (keyword == "CONSTRAINTS") {
                ReadConstraints(goal);
            }
        });
    }

    void ReadConstraints(AhpGoal& goal) {
        for (;;) {
            int i = in_.ReadInteger();
            Real v = in_.ReadReal();
            int j = in_.ReadInteger();
            // The whole line is consumed before i is tested, so the closing line does not reach
            // the section loop. At the end of the text i reads as 0, which also ends the loop.
            in_.SkipLine();
            if (i <= 0) return;
            // Indices are 1-based; a line with one above kMaxGroup, or with j below 1, is skipped
            // without ending the section.
            if (i <= engine::kMaxGroup && j >= 1 && j <= engine::kMaxGroup)
                goal.Constraints().RecordStated(i, j, v);
        }
    }

    Scanner in_;
    AhpHierarchy* h_ = nullptr;
};

}  // namespace

std::unique_ptr<AhpHierarchy> ReadTav(std::string_view text, const std::string& fileName) {
    return Reader(text, fileName).ReadAll();
}

std::unique_ptr<AhpHierarchy> ReadTav(std::istream& in, const std::string& fileName) {
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw dos::IoError(dos::kDiskReadError, fileName);
    return ReadTav(text, fileName);
}

}  // namespace model
