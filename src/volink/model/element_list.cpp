/*
 * Keeps the references packed at the front of a fixed array in the order they were appended, with
 * each slot from count_ onwards null.
 */
#include "volink/model/element_list.h"

namespace model {

bool ElementList::Append(AhpAlternative* element) {
    if (Full()) return false;
    items_[count_++] = element;
    return true;
}

bool ElementList::Remove(const AhpAlternative* element) {
    int at = IndexOf(element);
    if (at < 0) return false;
    // Removing B from A, B, C copies C into slot 1; slot 2 is then nulled.
    for (int k = at; k + 1 < count_; ++k)
        items_[k] = items_[k + 1];
    items_[--count_] = nullptr;
    return true;
}

int ElementList::IndexOf(const AhpAlternative* element) const {
    for (int k = 0; k < count_; ++k)
        if (items_[k] == element) return k;
    return -1;
}

void ElementList::Clear() {
    items_.fill(nullptr);
    count_ = 0;
}

}  // namespace model
