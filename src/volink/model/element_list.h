#pragma once
// A list of at most 13 element references: a goal's supergoals or subgoals, or the
// hierarchy's alternatives. It never owns what it refers to. Its storage grows with its
// entries, so the many goals that a file only names cost no list space.

#include <cstdint>
#include <vector>

#include "volink/engine/real.h"

namespace model {

class AhpAlternative;

class ElementList {
  public:
    static constexpr int kCapacity = engine::kMaxGroup;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    bool Full() const { return Count() == kCapacity; }

    // Entry by 0-based position; position must be below Count().
    AhpAlternative* operator[](int position) const {
        return items_[static_cast<std::size_t>(position)];
    }

    // Appends at the end; false (nothing changes) when the list holds 13 entries.
    bool Append(AhpAlternative* element);
    // Removes the first entry that refers to element; the later entries move up one place.
    // False when element is not in the list.
    bool Remove(const AhpAlternative* element);
    bool Contains(const AhpAlternative* element) const { return IndexOf(element) >= 0; }
    // 0-based position of element, or -1.
    int IndexOf(const AhpAlternative* element) const;
    // Empties the list and gives its storage back.
    void Clear();

    AhpAlternative* const* begin() const { return items_.data(); }
    AhpAlternative* const* end() const { return items_.data() + items_.size(); }

  private:
    std::vector<AhpAlternative*> items_;
};

}  // namespace model
