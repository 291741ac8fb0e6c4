#pragma once
// Test double of the command line box's help lines: draws nothing, remembers the modes it
// was called with.

#include <vector>

namespace shelltest {

std::vector<int>& HelpLineModes();

}  // namespace shelltest
