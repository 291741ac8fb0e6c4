#pragma once
// Test doubles of the two screen pieces the layout calls that live in other parts of the
// shell and views: they record their calls; the work-area clear fills the work area as the
// real one does.

#include "volink/model/ahp_hierarchy.h"

namespace layouttest {

struct DoubleCalls {
    int panelRefreshes = 0;
    const model::AhpHierarchy* panelModel = nullptr;  // the model of the latest refresh
    int workAreaClears = 0;
};

// What the doubles saw since the last Reset.
DoubleCalls& Calls();
void ResetCalls();

}  // namespace layouttest
