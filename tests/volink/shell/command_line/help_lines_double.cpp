// Test double: the help lines draw nothing here; the box only has to ask for them.

#include "help_lines_double.h"

#include "volink/shell/title_screen.h"

namespace shelltest {

std::vector<int>& HelpLineModes() {
    static std::vector<int> modes;
    return modes;
}

}  // namespace shelltest

namespace shell {

void DrawHelpLines(ui::Context&, int mode) {
    shelltest::HelpLineModes().push_back(mode);
}

}  // namespace shell
