#pragma once
// How numbers are spelled in TAV text. volink writes its doubles in the 17-character
// exponent form; the converter writes its 32-bit values in the plain exponent form.

#include <string>

namespace tavformat {

// volink's form: a sign position (blank when not negative), one digit, a point, ten
// decimals, "E", the exponent's sign and two digits: 5 -> " 5.0000000000E+00". Zero is
// always written with a blank sign. Three exponent digits (beyond 1e+99 and 1e-99) take
// the blank: 1e-300 -> "1.0000000000E-300". A finite value that would round past the
// largest double is written as -/+1.7976931348E+308, so that every finite value reads back.
std::string FormatExponent17(double value);

// Fixed notation with two decimals and no leading blanks: 0.4 -> "0.40"; -0 -> "0.00".
std::string FormatFixed2(double value);

// The converter's form of a 32-bit value: as volink's, but without the sign position and
// with the sign of -0 kept: 1/3 -> "3.3333334327E-01", -2.5 -> "-2.5000000000E+00".
std::string FormatFloatExponent(float value);

}  // namespace tavformat
