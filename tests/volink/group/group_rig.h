#pragma once
// A headless volink screen for the group tests: drives C and D on temporary directories,
// the dialogs, a busy page 0 under them, and every distinct state of page 0 that an input
// query saw, so a test can look at what each wait showed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "support/screen_rig.h"
#include "support/temp_tree.h"
#include "volink/ui/context.h"
#include "volink/ui/dialogs.h"

namespace grouptest {

inline int At(const gfx::Page& page, int x, int y) {
    return page[y * gfx::kScreenWidth + x];
}

// Where the list window writes entry k (1..96) of a page (left/bottom), and a script line
// that presses `button` ("left", "right") on it.
inline int EntryX(int k) {
    return 112 * ((k - 1) / 32) + 10;
}
inline int EntryY(int k) {
    return 10 * (k - 32 * ((k - 1) / 32)) + 25;
}
inline std::string ClickEntry(const char* button, int k) {
    return std::string("click ") + button + " " + std::to_string(EntryX(k) + 10) + " " +
           std::to_string(EntryY(k) - 3) + "\n";
}

// 20,000 bytes of every value but Ctrl-Z (which would end the text early).
inline std::string BinaryBlob() {
    std::string blob;
    for (int i = 0; i < 20000; ++i) {
        const char c = static_cast<char>((i * 131 + i / 7) & 0xFF);
        blob += c == '\x1a' ? 'z' : c;
    }
    return blob;
}

inline dos::DriveMap TwoDrives(const testsupport::TempTree& tree) {
    return dos::DriveMap{{{'C', tree.Dir("c")}, {'D', tree.Dir("d")}}};
}

struct GroupRig {
    explicit GroupRig(const std::string& script)
        : host(screen, testsupport::ScreenRig::Parse(script), "test script"),
          files(TwoDrives(tree)),
          mouse(host, files),
          ctx{gr, mouse, host, files},
          dialogs(ctx) {
        int driver = gfx::kDetect, mode = 0;
        gr.InitGraph(driver, mode, "");
        mouse.MouseInit();
        for (int y = 0; y < gfx::kScreenHeight; ++y)
            for (int x = 0; x < gfx::kScreenWidth; ++x)
                gr.PutPixel(x, y, (x * 7 + y * 3) % 16);
        before = screen.pages[0];
        host.onPump = [this] {
            if (frames.empty() || frames.back() != screen.pages[0])
                frames.push_back(screen.pages[0]);
        };
    }

    // The host path of a name below drive C's root ("volink/TAVGROUP.INI").
    std::filesystem::path C(const std::string& rel) const { return tree / ("c/" + rel); }
    bool Restored() const { return screen.pages[0] == before; }

    testsupport::TempTree tree;
    gfx::Screen screen;
    gfx::Graphics gr{screen};
    testsupport::RigHost host;
    dos::FileSystem files;
    input::Mouse mouse;
    ui::Context ctx;
    ui::Dialogs dialogs;
    gfx::Page before{};
    std::vector<gfx::Page> frames;
};

// True when `page` holds exactly `text` in `colour` written left/bottom at (x, y) over
// `background`, with one blank cell after it unless `blankAfter` is false.
inline bool ShowsText(const gfx::Page& page, int x, int y, std::string_view text, int colour,
                      int background, bool blankAfter = true) {
    auto screen = std::make_unique<gfx::Screen>();
    gfx::Graphics gr(*screen);
    int driver = gfx::kDetect, mode = 0;
    gr.InitGraph(driver, mode, "");
    gr.SetFillStyle(gfx::kSolidFill, background);
    gr.Bar(0, 0, gfx::kScreenWidth - 1, gfx::kScreenHeight - 1);
    gr.SetColor(colour);
    gr.SetTextJustify(gfx::kLeftText, gfx::kBottomText);
    gr.OutTextXY(x, y, text);
    const int width = 8 * static_cast<int>(text.size() + (blankAfter ? 1 : 0));
    for (int py = y - 7; py <= y; ++py)
        for (int px = x; px < x + width && px < gfx::kScreenWidth; ++px)
            if (At(page, px, py) != At(screen->pages[0], px, py)) return false;
    return true;
}

// The inside of the message box as it shows `text` with `hint`.
inline std::vector<std::uint8_t> BoxOf(const gfx::Page& page) {
    std::vector<std::uint8_t> pixels;
    for (int y = 101; y <= 145; ++y)
        for (int x = 82; x <= 558; ++x)
            pixels.push_back(static_cast<std::uint8_t>(At(page, x, y)));
    return pixels;
}
inline std::vector<std::uint8_t> ExpectedBox(std::string_view text,
                                             std::string_view hint = ui::kPressAnyKey) {
    testsupport::ScreenRig rig("key x");
    gfx::Page seen{};
    rig.Watch(seen);
    ui::Dialogs dialogs(rig.ctx);
    dialogs.MessageBox(text, hint);
    return BoxOf(seen);
}
// The message boxes the frames show, in order (one per wait).
inline std::vector<std::vector<std::uint8_t>> Boxes(const std::vector<gfx::Page>& frames) {
    std::vector<std::vector<std::uint8_t>> boxes;
    for (const gfx::Page& f : frames)
        if (At(f, 82, 101) == ui::kBlack && At(f, 84, 103) == ui::kWhite &&
            At(f, 558, 145) == ui::kBlack)
            boxes.push_back(BoxOf(f));
    return boxes;
}
inline std::vector<std::vector<std::uint8_t>> Boxes(const GroupRig& rig) {
    return Boxes(rig.frames);
}

}  // namespace grouptest
