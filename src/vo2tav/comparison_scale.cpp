/*
 * Turns judgment codes into ratios, using either the default values 1 to 9 or the nine numbers
 * that ReadScale finds in the text.
 */
#include "vo2tav/comparison_scale.h"

#include <cmath>
#include <limits>

#include "vo2tav/status_text.h"

namespace vo2tav {

double Reciprocal(double x) {
    if (x == 0.0) return std::copysign(std::numeric_limits<double>::infinity(), x);
    return 1.0 / x;
}

float ComparisonScale::Ratio(int code) const {
    if (code > 0) return values[static_cast<std::size_t>(code - 1)];
    // With the default scale, code -3 reads values[2], which is 3, and gives 1/3.
    if (code < 0)
        return static_cast<float>(Reciprocal(values[static_cast<std::size_t>(-code - 1)]));
    return 0.0f;
}

int ReadScale(Lexer& lexer, ComparisonScale& scale) {
    scale = ComparisonScale{};
    const std::size_t start = lexer.Position();
    int status = kOk;
    for (;;) {
        if (lexer.MatchLiteral("mpscale(")) {
            // Filled apart from the scale, so that a clause that breaks off leaves the default
            // values in place.
            std::array<float, 9> read{};
            for (int k = 8; k >= 0 && status == kOk; --k)
                if (!lexer.ReadFloat(read[static_cast<std::size_t>(k)])) status = kScaleLoadError;
            if (status == kOk && !lexer.MatchLiteral(")")) status = kScaleLoadError;
            if (status == kOk) scale.values = read;
            break;
        }
        if (!lexer.SkipPast('c')) break;
    }
    lexer.Seek(start);
    return status;
}

}  // namespace vo2tav
