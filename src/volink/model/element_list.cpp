/*
 * Keeps element pointers in insertion order without gaps. Append does not look for duplicates, so
 * a caller that needs unique entries must check first.
 */
#include "volink/model/element_list.h"

#include <algorithm>

namespace model {

bool ElementList::Append(AhpAlternative* element) {
    // Refusing here keeps the growth step valid: the requested capacities run 1, 2, 4, 8, then 13,
    // because 2 * 8 = 16 is cut to the limit.
    if (Full()) return false;
    // Doubling, but never past the 13 a list can hold.
    if (items_.size() == items_.capacity())
        items_.reserve(
            std::min<std::size_t>(kCapacity, std::max<std::size_t>(1, 2 * items_.size())));
    items_.push_back(element);
    return true;
}

bool ElementList::Remove(const AhpAlternative* element) {
    const int at = IndexOf(element);
    if (at < 0) return false;
    items_.erase(items_.begin() + at);
    return true;
}

int ElementList::IndexOf(const AhpAlternative* element) const {
    for (std::size_t k = 0; k < items_.size(); ++k)
        if (items_[k] == element) return static_cast<int>(k);
    return -1;
}

void ElementList::Clear() {
    std::vector<AhpAlternative*>().swap(items_);
}

}  // namespace model
