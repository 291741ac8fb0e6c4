#include "volink/shell/dominance_key.h"

#include <optional>

#include "volink/shell/program.h"
#include "volink/views/dominance_page.h"

namespace shell {
namespace {

constexpr int kSecondsPerMinute = 60;

bool UpdateDue(const Program& program) {
    if (!program.GroupMode || program.UpdateRate == 0) return false;
    int elapsed = program.ctx.host.SecondOfMinute() - program.StartSecond;
    if (elapsed < 0) elapsed += kSecondsPerMinute;
    return elapsed >= program.UpdateRate;
}

}  // namespace

bool OpensDominancePage(const Program& program, int key) {
    return (key == 'D' || key == 'd') && program.ctx.ScreenPage == 0;
}

void ShowDominance(Program& program) {
    ui::Context& ctx = program.ctx;
    const std::optional<ui::UserInput> closing = views::ShowDominancePage(
        ctx, *program.Hierarchy.CurrentModel, [&] { return UpdateDue(program); });
    if (closing && closing->button == 0 && !ctx.host.CloseRequested())
        program.LastKey = static_cast<std::uint8_t>(closing->key);
}

}  // namespace shell
