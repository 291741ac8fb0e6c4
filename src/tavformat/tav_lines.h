#pragma once
// The lines of TAV text as both writers put them, appended to a string the caller owns,
// each ended by CR LF; what was appended stays when a writer stops half way.

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tavformat/keywords.h"

namespace tavformat {

class TavLines {
  public:
    // The lines that end a constraint list: volink's with "E", the converter's with "e".
    static constexpr std::string_view kTerminator17 = "0  0.0000000000E+00 0";
    static constexpr std::string_view kFloatTerminator = "0  0.0000000000e+00 0";

    explicit TavLines(std::string& out) : out_(out) {}

    // A keyword, or any text that is one line already.
    void Line(std::string_view text);
    // A name on its own line. The format has no escapes: a line feed would split the line
    // and an end-of-text byte end the text, so each is written as a blank.
    void Name(std::string_view name);
    // "x y", both without leading blanks.
    void Position(int x, int y);
    // Closes a list, a goal section or the hierarchy.
    void End() { Line(kListEnd); }

    // The keyword, one name line per item, END; nothing at all for no items.
    template <typename Items, typename NameOf>
    void NameList(std::string_view keyword, const Items& items, NameOf nameOf) {
        if (std::begin(items) == std::end(items)) return;
        Line(keyword);
        for (const auto& item : items)
            Name(nameOf(item));
        End();
    }

    // volink's line for w_i <= v w_j: i, a blank, v in the 17-character form, a blank, j:
    // "1  5.0000000000E+00 2". A value that is not finite is no bound and gets no line.
    void Constraint17(int i, double v, int j);
    // The converter's: i, two blanks, v in the float form, a blank, j:
    // "1  -2.5000000000E+00 2"; no line either for a value that is not finite.
    void FloatConstraint(int i, float v, int j);
    void EndConstraints17() { Line(kTerminator17); }
    void EndFloatConstraints() { Line(kFloatTerminator); }

    // A WEIGHTS line: the name as on a name line, then "[lower,upper]" in fixed notation
    // with two decimals: "Car A[0.25,0.40]".
    void WeightsLine(std::string_view name, double lower, double upper);

  private:
    void NameText(std::string_view name);
    void Integer(int n);

    std::string& out_;
    // The float texts written so far: a group's ratios repeat a lot, and the exact decimal
    // conversion is the converter's main cost in writing.
    std::unordered_map<std::uint32_t, std::string> floatTexts_;
};

}  // namespace tavformat
