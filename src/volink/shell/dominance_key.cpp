/*
 * Decides whether a key opens the dominance page and runs that page, passing UpdateDue as the
 * condition that can end it.
 */
#include "volink/shell/dominance_key.h"

#include "volink/views/dominance_page.h"

namespace shell {

bool OpensDominancePage(const ui::Context& ctx, int key) {
    return (key == 'D' || key == 'd') && ctx.ScreenPage == 0;
}

std::optional<std::uint8_t> ShowDominance(ui::Context& ctx, const model::AhpHierarchy& model,
                                          const GroupLink& groupLink) {
    const std::optional<ui::UserInput> closing =
        views::ShowDominancePage(ctx, model, [&] { return UpdateDue(groupLink, ctx.host); });
    // A button of 0 marks a key press; a requested window close yields no key either.
    if (closing && closing->button == 0 && !ctx.host.CloseRequested())
        return static_cast<std::uint8_t>(closing->key);
    return std::nullopt;
}

}  // namespace shell
