/*
 * Compares a later member's element with the first member's and widens the first one's intervals.
 * FindCounterpart has to succeed before the others can run, since it supplies the first member's
 * element they work on. The checks change neither element; MergeComparisons alone writes, and only
 * to the first member's bounds.
 */
#include "vo2tav/merge_checks.h"

#include <algorithm>

#include "vo2tav/status_text.h"

namespace vo2tav {

int FindCounterpart(const ConverterModel& model, int row, int column, ModelElement*& found) {
    found = model.At(row, column);
    return found != nullptr ? kOk : kStructureMismatch;
}

int CheckName(const ModelElement& first, const ModelElement& later) {
    return first.name == later.name ? kOk : kNameMismatch;
}

int CheckMode(const ModelElement& first, const ModelElement& later) {
    return first.mode == later.mode ? kOk : kModeMismatch;
}

int CheckConnection(const ModelElement& first, int k, long long row, long long column) {
    // Refuses an entry beyond the first member's list and keeps the index within its filled part.
    // A list that is too short passes here and is caught by CheckConnectionCount.
    if (k >= first.connectionCount) return kStructureMismatch;
    const std::size_t i = static_cast<std::size_t>(k);
    // The position arrives as long long and is compared unnarrowed, so an oversized number cannot
    // wrap into a match.
    if (first.connectionRows[i] != row || first.connectionColumns[i] != column)
        return kStructureMismatch;
    return kOk;
}

int CheckConnectionCount(const ModelElement& first, int count) {
    return first.connectionCount == count ? kOk : kStructureMismatch;
}

void MergeComparisons(ModelElement& first, const float* ratios, int pairs) {
    const std::size_t n = static_cast<std::size_t>(pairs);
    const auto zero = [](float v) { return v == 0.0f; };
    // Lower bounds of 0 alone can also come from a later member's code 0; starting again
    // from 1 would then drop the upper bounds stated before it.
    const bool noJudgment =
        std::all_of(first.lower.begin(), first.lower.begin() + static_cast<long>(n), zero) &&
        std::all_of(first.upper.begin(), first.upper.begin() + static_cast<long>(n), zero);
    if (noJudgment) {
        std::fill_n(first.lower.begin(), n, 1.0f);
        std::fill_n(first.upper.begin(), n, 1.0f);
    }
    // From 0 .. 0, a ratio of 3 gives 1 .. 3, and a later 0.5 gives 0.5 .. 3.
    for (std::size_t p = 0; p < n; ++p) {
        first.lower[p] = std::min(first.lower[p], ratios[p]);
        first.upper[p] = std::max(first.upper[p], ratios[p]);
    }
}

int CheckValfnType(const ModelElement& first, const ModelElement& later) {
    const bool same = first.valfnDirection == later.valfnDirection &&
                      first.valfnShape == later.valfnShape &&
                      first.valfnPoints == later.valfnPoints;
    return same ? kOk : kValfnTypeMismatch;
}

int CheckValfnValues(const ModelElement& first, const ModelElement& later) {
    // The floats must be equal, with no tolerance: 0.5 against 0.501 is a mismatch.
    const bool same = first.valfnNumbers[3] == later.valfnNumbers[3] &&
                      first.valfnNumbers[4] == later.valfnNumbers[4] &&
                      first.valfnNumbers[6] == later.valfnNumbers[6];
    return same ? kOk : kValfnValueMismatch;
}

int CheckAttributes(const ModelElement& first, const ModelElement& later) {
    const auto firstNames = first.attributeNames.begin();
    // The search ends at the names in use, because the array's unused entries are empty strings
    // and would match an empty name.
    const auto firstEnd = firstNames + first.attributeCount;
    // The test runs one way: a later member may list fewer names, or the same ones in another
    // order.
    for (int k = 0; k < later.attributeCount; ++k) {
        const std::string& name = later.attributeNames[static_cast<std::size_t>(k)];
        if (std::find(firstNames, firstEnd, name) == firstEnd) return kAttributeMismatch;
    }
    return kOk;
}

}  // namespace vo2tav
