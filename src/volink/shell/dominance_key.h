#pragma once
// The key D (either case) on the hierarchy page: the dominance page of the current model.

#include <cstdint>
#include <optional>

#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/group_link.h"
#include "volink/ui/context.h"

namespace shell {

// True for the keys that open the page from where the program is (the hierarchy page).
bool OpensDominancePage(const ui::Context& ctx, int key);

// Shows the page until a key or a click closes it, or, in group-link mode, until the
// update interval is over, so the group cycle goes on. Gives the key that closed it, which
// the main loop keeps as the last key read; nothing for a click, the timer or a close of
// the window.
std::optional<std::uint8_t> ShowDominance(ui::Context& ctx, const model::AhpHierarchy& model,
                                          const GroupLink& groupLink);

}  // namespace shell
