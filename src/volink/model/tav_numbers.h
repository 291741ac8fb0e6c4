#pragma once
// The model's text files spell their numbers in the TAV format's forms.

#include "tavformat/number_forms.h"

namespace model {

using tavformat::FormatExponent17;
using tavformat::FormatFixed2;

}  // namespace model
