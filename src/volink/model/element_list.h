#pragma once
// A fixed list of at most 13 element references: a goal's supergoals or subgoals, or the
// hierarchy's alternatives. It never owns what it refers to.

#include <array>
#include <cstdint>

#include "volink/engine/real.h"

namespace model {

class AhpAlternative;

class ElementList {
  public:
    static constexpr int kCapacity = engine::kMaxGroup;

    int Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    bool Full() const { return count_ == kCapacity; }

    // Entry by 0-based position; position must be below Count().
    AhpAlternative* operator[](int position) const { return items_[position]; }

    // Appends at the end; false (nothing changes) when the list holds 13 entries.
    bool Append(AhpAlternative* element);
    // Removes the first entry that refers to element; the later entries move up one place
    // and the freed last slot is cleared. False when element is not in the list.
    bool Remove(const AhpAlternative* element);
    bool Contains(const AhpAlternative* element) const { return IndexOf(element) >= 0; }
    // 0-based position of element, or -1.
    int IndexOf(const AhpAlternative* element) const;
    void Clear();

    AhpAlternative* const* begin() const { return items_.data(); }
    AhpAlternative* const* end() const { return items_.data() + count_; }

  private:
    std::array<AhpAlternative*, kCapacity> items_{};
    std::uint8_t count_ = 0;
};

}  // namespace model
