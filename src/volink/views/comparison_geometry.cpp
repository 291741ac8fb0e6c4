#include <cmath>

#include "volink/views/comparison_view.h"

namespace views {
namespace {

constexpr int kPixelsPerUnit = 23;
constexpr int kLeftOfOne = 317;   // the drawn left end of a ratio of 1
constexpr int kRightOfOne = 319;  // the drawn right end of a ratio of 1
constexpr int kCentre = 318;      // the pointer position that states 1

// N(23 (s - 1)) for a scale value s of 1..9: halves away from zero.
int Offset(engine::Real s) {
    return static_cast<int>(std::lround(kPixelsPerUnit * (s - 1)));
}

}  // namespace

// NaN and anything above 9 (no bound, or a larger value from a file) take the outer end.
int LeftPosition(engine::Real r) {
    if (!(r <= 9)) return 111;
    if (r >= 1) return kLeftOfOne - Offset(r);
    if (r >= engine::Real{1} / 9) return kLeftOfOne + Offset(1 / r);
    return 501;
}

int RightPosition(engine::Real r) {
    if (!(r <= 9)) return 525;
    if (r >= 1) return kRightOfOne + Offset(r);
    if (r >= engine::Real{1} / 9) return kRightOfOne - Offset(1 / r);
    return 135;
}

engine::Real RatioAt(int x, bool leftEnd) {
    engine::Real v = static_cast<engine::Real>(x - kCentre) / kPixelsPerUnit;
    if (leftEnd) v = -v;
    const engine::Real r = v >= 0 ? 1 + v : 1 / (1 - v);
    return r > 9 ? engine::kNoBound : r;
}

}  // namespace views
