// What the hierarchy page keeps of each element.

#include <algorithm>

#include "volink/shell/hierarchy_layout.h"

namespace shell {

// Text longer than the buffer is cut to its size; bytes past the stored length keep their old
// content.
void ElementState::SetAmbiguityText(std::string_view text) {
    ambiguityLength_ = static_cast<std::uint8_t>(std::min(text.size(), ambiguityText_.size()));
    std::copy_n(text.begin(), ambiguityLength_, ambiguityText_.begin());
}

// An element without an entry reads as one shared default state, so looking never adds an entry;
// Edit does add one.
const ElementState& ElementStates::Of(const model::AhpAlternative& element) const {
    static const ElementState fresh;
    auto it = states_.find(&element);
    return it == states_.end() ? fresh : it->second;
}

ElementState& ElementStates::Edit(const model::AhpAlternative& element) {
    return states_[&element];
}

void ElementStates::Forget(const model::AhpAlternative& element) {
    states_.erase(&element);
}

}  // namespace shell
