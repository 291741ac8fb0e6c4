#pragma once
// The editor's hierarchy page on the scripted headless host: the test writes the user's
// clicks, drags and typed names as an event script, and each Edit() takes the next right
// press from it and hands it to the editor as the main loop does.

#include <sstream>
#include <string>

#include "editor_page.h"
#include "support/screen_rig.h"

namespace editortest {

// Pieces of an event script.
inline std::string Click(int x, int y) {
    std::ostringstream s;
    s << "click right " << x << ' ' << y << '\n';
    return s.str();
}
// A click that opens the name box, answered with the name and Enter.
inline std::string Named(int x, int y, const std::string& name) {
    return Click(x, y) + "type " + name + "\nkey ENTER\n";
}
// Press on (x, y), move the pointer to each y in turn (x unchanged), release.
inline std::string Drag(int x, int y, std::initializer_list<int> ys) {
    std::ostringstream s;
    s << "move " << x << ' ' << y << "\ndown right\n";
    for (int to : ys)
        s << "move " << x << ' ' << to << '\n';
    s << "up right\n";
    return s.str();
}

struct ScriptRig {
    explicit ScriptRig(const std::string& script)
        : rig(script), page(rig.screen, rig.gr, rig.mouse, rig.host, rig.files) {}

    // The next press of the script, which must be a right one, to EditHierarchyAt.
    void Edit() {
        int x = 0, y = 0, button = 0;
        for (int i = 0; i < 10 && button == 0; ++i)
            button = rig.mouse.MouseClicked(x, y);
        ASSERT_EQ(button, 2) << "no right press left in the script";
        shell::EditHierarchyAt(page.program.Hierarchy, page.program.dialogs, x, y);
    }
    void Edit(int times) {
        for (int i = 0; i < times; ++i)
            Edit();
    }
    // Every step of the script was used: no name box waited for keys it never got, and
    // none was missing.
    void ExpectScriptUsed() {
        EXPECT_EQ(rig.host.StepsLeft(), 0u);
        EXPECT_FALSE(rig.host.Keys().Waiting());
    }

    testsupport::ScreenRig rig;
    EditorPage page;
};

}  // namespace editortest
