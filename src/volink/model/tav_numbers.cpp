#include "volink/model/tav_numbers.h"

#include <cstdio>

namespace model {

std::string FormatExponent17(engine::Real value) {
    if (value == 0) value = 0;  // -0 has no sign of its own here
    char text[40];
    std::snprintf(text, sizeof text, "%17.10E", value);
    return text;
}

std::string FormatFixed2(engine::Real value) {
    if (value == 0) value = 0;
    char text[400];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace model
