/*
 * Compares the columns of a layout with the elements of a model and answers with the first
 * difference found. The walk over the columns checks each element where it stands and gathers
 * those met in one set, beside a set taken from the model. What the walk alone cannot tell, such
 * as an element missing from the columns or a state left over, is settled from the sets
 * afterwards.
 */
#include "soak/layout_check.h"

#include <set>

namespace soak {

std::string CheckLayout(const shell::HierarchyLayout& layout, const model::AhpHierarchy& model) {
    std::set<const model::AhpAlternative*> inModel;
    for (const model::AhpAlternative* a : model.Alternatives())
        inModel.insert(a);
    for (const model::AhpGoal* g : model.Goals())
        inModel.insert(g);
    std::set<const model::AhpAlternative*> placed;
    // A layout that names no alternatives column or no marked element has none to find, so each
    // flag then starts true.
    bool altColumnFound = layout.AltColumn == nullptr;
    bool markedFound = layout.Marked == nullptr;
    int column = 0;
    for (const shell::LayoutColumn* c = layout.FirstColumn.get(); c; c = c->Next.get()) {
        ++column;
        const std::string where = "layout column " + std::to_string(column);
        if (!c->FirstElement) return where + " is empty";
        const bool alternatives = c == layout.AltColumn;
        if (alternatives) altColumnFound = true;
        int lastY = -1;
        for (const model::AhpAlternative* e = c->FirstElement; e; e = layout.NextInColumn(*e)) {
            if (!inModel.count(e)) return where + " holds an element the model does not";
            // The failed second insertion also ends the walk when the links of a column lead back
            // to an earlier element.
            if (!placed.insert(e).second) return where + ": '" + e->Name() + "' is placed twice";
            // Fails when both sides agree: a goal in the alternatives column, or an alternative in
            // another one.
            if (e->IsGoal() == alternatives)
                return where + ": '" + e->Name() + "' is in the wrong kind of column";
            if (e->X != c->X) return where + ": '" + e->Name() + "' is off the column's x";
            if (e->Y < lastY) return where + ": '" + e->Name() + "' is above the element before it";
            lastY = e->Y;
            if (layout.Elements.Of(*e).Highlighted != (e == layout.Marked))
                return where + ": '" + e->Name() + "' is " +
                       (e == layout.Marked ? "marked but not highlighted" : "highlighted unmarked");
            if (e == layout.Marked) {
                if (layout.MarkedColumn != c) return "the marked element is not in its column";
                markedFound = true;
            }
        }
    }
    if (!altColumnFound) return "the alternatives column is not among the columns";
    if (!markedFound) return "the marked element is not in any column";
    for (const model::AhpAlternative* e : inModel)
        if (!placed.count(e)) return "'" + e->Name() + "' is in the model but in no column";
    // Every element placed has its state (its column successor); one state more is that of an
    // element the model no longer has.
    int kept = 0;
    for (const model::AhpAlternative* e : placed)
        kept += layout.Elements.Holds(*e) ? 1 : 0;
    // With five elements placed, each with a state, a count of six reports one.
    if (layout.Elements.Count() != kept)
        return "states kept for elements the layout does not show: " +
               std::to_string(layout.Elements.Count() - kept);
    return {};
}

}  // namespace soak
