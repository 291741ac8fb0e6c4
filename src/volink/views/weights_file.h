#pragma once
// The weights output file: the overall intervals as the panel shows them, one line per
// alternative (name, TAB, lower, TAB, upper, CR LF), under a name the user types.

#include "volink/model/ahp_hierarchy.h"
#include "volink/ui/dialogs.h"
#include "volink/views/weight_panel.h"

namespace views {

// Right click in the weights panel. Nothing when no alternatives are shown; asks the name
// (empty or ESC: nothing); a file that cannot be written gets a message box.
void WriteWeightsFile(ui::Dialogs& dialogs, const WeightPanel& panel,
                      const model::AhpHierarchy& model);

}  // namespace views
