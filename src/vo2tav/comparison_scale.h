#pragma once
// The comparison scale of one member file: the ratios that the codes 1..9 stand for.

#include <array>

#include "vo2tav/lexer.h"

namespace vo2tav {

struct ComparisonScale {
    std::array<float, 9> values{1, 2, 3, 4, 5, 6, 7, 8, 9};  // values[k - 1] is s_k

    // The ratio of a code -9..9: s_c for c > 0, 1 / s_-c (rounded to float) for c < 0,
    // and 0 (no judgment) for 0. The caller has checked the range.
    float Ratio(int code) const;
};

// The ratios of the codes -9..9 of one scale, worked out once per file.
class RatioTable {
  public:
    explicit RatioTable(const ComparisonScale& scale) {
        for (int code = -9; code <= 9; ++code)
            ratios_[static_cast<std::size_t>(code + 9)] = scale.Ratio(code);
    }
    float operator[](int code) const { return ratios_[static_cast<std::size_t>(code + 9)]; }

  private:
    std::array<float, 19> ratios_{};
};

// 1 / x in double precision, with IEEE results for a zero divisor (an infinity of x's
// sign) written out so that no division by zero is ever evaluated.
double Reciprocal(double x);

// Resets the scale, searches the whole text for the scale clause "c" "mpscale(" and reads
// its nine numbers (largest code first) and ")". Leaves the lexer at the start of the
// text. Returns kOk, or kScaleLoadError when a number or the ")" is missing.
int ReadScale(Lexer& lexer, ComparisonScale& scale);

}  // namespace vo2tav
