// Any bytes as the window's state file. Either nothing is read from them, or a place and
// size that read back the same once written again; and whatever was read, the window they
// give on any of a few desktops lies wholly on one display, no larger than its usable area.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backends/window_place.h"

namespace {

using backends::WindowRect;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

bool Inside(const WindowRect& r, const WindowRect& area) {
    return r.w >= 1 && r.h >= 1 && r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w &&
           r.y + r.h <= area.y + area.h;
}

const std::vector<std::vector<WindowRect>> kDesktops = {
    {{0, 0, 1600, 1200}},
    {{0, 30, 1920, 1050}},
    {{0, 0, 1280, 1024}, {1280, -200, 1080, 1920}},
    {{-1920, 0, 1920, 1080}, {0, 0, 2560, 1440}},
    {{0, 0, 300, 200}},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto saved = backends::ParseWindowState(text);
    if (saved) Check(backends::ParseWindowState(backends::FormatWindowState(*saved)) == saved);
    const int scale = size == 0 ? 2 : 1 + data[0] % 8;
    for (const auto& areas : kDesktops) {
        for (const bool scaleGiven : {false, true}) {
            const WindowRect r = backends::PlaceWindow(scale, scaleGiven, saved, areas);
            bool onOne = false;
            for (const WindowRect& area : areas)
                onOne = onOne || Inside(r, area);
            Check(onOne);
        }
    }
    return 0;
}
