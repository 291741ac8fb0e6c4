#pragma once
// The checks and merge steps that a later member's element passes through, clause by
// clause, against the first member's element at the same position. Each returns kOk or
// the status that ends the member's reading.

#include "vo2tav/model_element.h"

namespace vo2tav {

// After the position: the first member must have an element there (kStructureMismatch).
int FindCounterpart(const ConverterModel& model, int row, int column, ModelElement*& found);

// Names compared exactly, both already cut to 8 characters (kNameMismatch).
int CheckName(const ModelElement& first, const ModelElement& later);

// The weighting mode, a missing "use:" counting as undefined (kModeMismatch).
int CheckMode(const ModelElement& first, const ModelElement& later);

// The k-th connection entry (0-based) must stand where the first member's k-th does.
int CheckConnection(const ModelElement& first, int k, long long row, long long column);

// After the list: the same number of connections (kStructureMismatch).
int CheckConnectionCount(const ModelElement& first, int count);

// Merges one member's ratios of the first `pairs` slots: an element nobody has judged yet
// (all lower and upper bounds 0) starts from 1 .. 1, then each bound widens to take v. Code 0
// of a later member widens the lower bounds to 0 but keeps the upper ones, so the element
// counts as judged from then on and no member's bound is lost.
void MergeComparisons(ModelElement& first, const float* ratios, int pairs);

// Direction, shape and point kind (kValfnTypeMismatch).
int CheckValfnType(const ModelElement& first, const ModelElement& later);

// Numbers 4, 5 and 7 exactly (kValfnValueMismatch); the sixth counts as 0 on both sides.
int CheckValfnValues(const ModelElement& first, const ModelElement& later);

// Every attribute name of the later member is among the first member's (kAttributeMismatch).
int CheckAttributes(const ModelElement& first, const ModelElement& later);

}  // namespace vo2tav
