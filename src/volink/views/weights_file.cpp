#include "volink/views/weights_file.h"

#include <algorithm>
#include <string>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "volink/model/ahp_goal.h"
#include "volink/model/weights_lines.h"

namespace views {

void WriteWeightsFile(ui::Dialogs& dialogs, const WeightPanel& panel,
                      const model::AhpHierarchy& model) {
    if (panel.laidOutCount == 0) return;
    const std::string name = dialogs.TextBox("Weight output file name:", 12);
    if (name.empty()) return;

    dos::ReplacingFile file;
    if (!file.Open(dialogs.Ctx().files, name)) {
        dialogs.MessageBox("Error in opening file '" + name + "'.", ui::kPressAnyKey);
        return;
    }
    // A failing write must not end the program: the model on the screen may be unsaved.
    // The old file stays as it was (the new one replaces it only when complete).
    try {
        // Without a top goal the panel shows no intervals, and the file holds none.
        if (const model::AhpGoal* top = model.TopGoal()) {
            const model::ElementList& alternatives = model.Alternatives();
            const int count = std::min<int>(panel.laidOutCount, alternatives.Count());
            for (int j = 0; j < count; ++j)
                file.WriteLine(
                    model::FormatWeightsLine(alternatives[j]->Name(), top->GetWeights()[j]));
        }
        file.Commit();
    } catch (const dos::IoError&) {
        dialogs.MessageBox("Error in writing file '" + name + "'.", ui::kPressAnyKey);
    }
}

}  // namespace views
