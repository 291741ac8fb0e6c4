#pragma once
// The number forms of the model's text files.

#include <string>

#include "volink/engine/real.h"

namespace model {

// The 17-character exponent form: a sign position (blank when not negative), one digit, a
// point, ten decimals, "E", the exponent's sign and two digits: 5 -> " 5.0000000000E+00".
// Zero is always written with a blank sign.
std::string FormatExponent17(engine::Real value);

// Fixed notation with two decimals and no leading blanks: 0.4 -> "0.40".
std::string FormatFixed2(engine::Real value);

}  // namespace model
