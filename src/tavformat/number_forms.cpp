#include "tavformat/number_forms.h"

#include <cmath>
#include <cstdio>

namespace tavformat {

namespace {

// The largest value of ten decimals that a reader's double can hold; DBL_MAX itself rounds
// up to 1.7976931349E+308, which overflows.
constexpr double kLargestWritten = 1.7976931348E+308;

std::string Printed(const char* format, double value) {
    char text[400];  // %f of the largest double
    const int length = std::snprintf(text, sizeof text, format, value);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace

std::string FormatExponent17(double value) {
    if (value == 0) value = 0;  // -0 has no sign of its own here
    if (std::fabs(value) > kLargestWritten && std::isfinite(value))
        value = std::copysign(kLargestWritten, value);
    return Printed("%17.10E", value);
}

std::string FormatFixed2(double value) {
    if (value == 0) value = 0;
    return Printed("%.2f", value);
}

std::string FormatFloatExponent(float value) {
    return Printed("%.10E", static_cast<double>(value));
}

}  // namespace tavformat
