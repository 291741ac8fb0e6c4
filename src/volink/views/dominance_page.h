#pragma once
// The dominance page: drawn over the work area of the hierarchy page, it shows for every
// ordered pair of alternatives whether the row dominates the column (its weight is larger
// at every admissible choice of weights), is dominated by it, or neither, and the five
// decision rules' picks. Any key or click closes it and puts the work area back as it was.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "volink/engine/dominance.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/model/dominance_walk.h"
#include "volink/ui/context.h"

namespace views {

enum class CellMark { kDominates, kDominated, kNeither };

// Beyond the engine's tolerance: low above it dominates, high below minus it is dominated.
CellMark MarkOf(const engine::DifferenceRange& range);

// Where the page puts things, for `alternatives` columns whose longest name has `nameLength`
// characters.
struct DominanceLayout {
    int alternatives = 0;
    int nameChars = 0;    // row names are cut to this
    int columnChars = 0;  // column names are cut to this
    int cellsLeft = 0;    // x of the first column
    int cellWidth = 0;    // from one column to the next
};
DominanceLayout LayoutDominance(int alternatives, int nameLength);

struct CellBox {
    int x1, y1, x2, y2;  // inclusive
};
// The cell of row i, column j (0-based).
CellBox CellAt(const DominanceLayout& layout, int i, int j);
// The top row of the text of rule line `rule` (0..4, in the order of engine::DecisionRule),
// below the matrix.
int RuleLineTop(const DominanceLayout& layout, int rule);
// The x where rule lines start their names.
inline constexpr int kRuleNamesX = 136;

// The rule line's names as drawn: all of them, separated by two blanks, or, when that is
// too long for the line, each cut to the longest length that lets all fit with one blank.
std::string RuleNames(const std::vector<std::string>& names);

// Draws the page for the model over the work area of the active page.
void DrawDominancePage(ui::Context& ctx, const model::AhpHierarchy& model);

// Saves the work area of the active page, draws the page, waits for a key or a click, and
// puts the work area back. Returns what closed it, or nothing when `stop` answered true
// first (it is asked between the questions to the mouse and the keyboard).
std::optional<ui::UserInput> ShowDominancePage(ui::Context& ctx, const model::AhpHierarchy& model,
                                               const std::function<bool()>& stop);

}  // namespace views
