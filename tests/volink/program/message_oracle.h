#pragma once
// What a message box with a given text shows, drawn independently from the positions the
// box is defined by, to find it among the frames of a run.

#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/graphics.h"

namespace testsupport {

inline gfx::Page ExpectedMessage(std::string_view text, std::string_view hint) {
    gfx::Screen scratch;
    gfx::Graphics gr(scratch);
    int driver = gfx::kDetect, mode = 0;
    gr.InitGraph(driver, mode, "");
    gr.SetFillStyle(gfx::kSolidFill, 15);
    gr.SetColor(0);
    gr.Bar3D(82, 101, 558, 145, 0, false);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    const std::size_t at = text.find('@');
    gr.SetColor(4);
    if (at == std::string_view::npos) {
        gr.OutTextXY(96, 119, text);
    } else {
        gr.OutTextXY(96, 114, text.substr(0, at));
        gr.OutTextXY(96, 124, text.substr(at + 1));
    }
    gr.SetColor(8);
    gr.OutTextXY(96, at == std::string_view::npos ? 137 : 142, hint);
    return scratch.pages[0];
}

// How many frames show exactly that message box.
inline int FramesWithMessage(const std::vector<gfx::Page>& frames, std::string_view text,
                             std::string_view hint = "Press any key to continue...") {
    const gfx::Page want = ExpectedMessage(text, hint);
    int n = 0;
    for (const gfx::Page& f : frames) {
        bool same = true;
        for (int y = 101; y <= 145 && same; ++y)
            for (int x = 82; x <= 558 && same; ++x)
                same = f[y * gfx::kScreenWidth + x] == want[y * gfx::kScreenWidth + x];
        n += same;
    }
    return n;
}

}  // namespace testsupport
