#pragma once
// The widening selected by -E: each interval grows to admit every ratio that two stated
// bounds in a chain i -> k -> j allow.

#include "vo2tav/model_element.h"

namespace vo2tav {

// Largest w_i / w_j of an element, 1-based i and j: 1 on the diagonal, the upper bound of
// the pair above it, the reciprocal of the pair's lower bound below it (rounded to float).
float UpperRatio(const ModelElement& e, int i, int j);

// One pass over every pairwise element with at least two connections, of any size.
void ExtendRegions(ConverterModel& model);

}  // namespace vo2tav
