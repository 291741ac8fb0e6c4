#pragma once
// The key D (either case) on the hierarchy page: the dominance page of the current model.

namespace shell {

struct Program;

// True for the keys that open the page from where the program is (the hierarchy page).
bool OpensDominancePage(const Program& program, int key);

// Shows the page until a key or a click closes it, or, in group-link mode, until the
// update interval is over, so the group cycle goes on. The key that closed it becomes the
// last key read, as the main loop would have kept it; a close of the window does not.
void ShowDominance(Program& program);

}  // namespace shell
