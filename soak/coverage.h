#pragma once
// How often the soak reached each page, dialog and command: dialogs are recognised on
// the visible page (the message and input box, the command line box, the list window)
// and named after the click of the main loop that opened them.

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "platform/graphics/screen.h"

namespace soak {

// The click the main loop took last: page, command code of the hit test, button.
struct MainClick {
    int page = 0;
    int code = 0;
    bool left = true;
};

class Coverage {
  public:
    // At every event: what the visible page shows now, after `last` was dispatched.
    void Observe(const gfx::Screen& screen, const MainClick& last);
    // A click the main loop dispatched.
    void Dispatched(const MainClick& click);
    void Count(const std::string& what) { ++counts_[what]; }
    std::uint64_t Of(const std::string& what) const;
    void Print(std::ostream& out) const;

  private:
    std::map<std::string, std::uint64_t> counts_;
    int shown_ = 0;  // the dialog kind on the screen at the last event
    int page_ = 0;
};

}  // namespace soak
