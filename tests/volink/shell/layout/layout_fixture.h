#pragma once
// A headless hierarchy page for the layout and painter tests: graphics started, a mouse on
// a host with an empty script that counts drawing done while the pointer was shown, and the
// program state with an empty "NoName" model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "test_doubles.h"
#include "volink/model/ahp_hierarchy.h"
#include "volink/shell/hierarchy_layout.h"
#include "volink/shell/program.h"

namespace layouttest {

inline constexpr int kWorkTop = 110;

// Counts the turns at which the screen had changed since the previous turn while the
// pointer was visible: drawing that did not hide the pointer. Every mouse call gives a
// turn, and the pointer's state then is the one the drawing was done in.
class WatchingHost : public backends::HeadlessHost {
  public:
    explicit WatchingHost(const gfx::Screen& screen)
        : HeadlessHost(screen, {}, "test script"), screen_(screen) {}

    void Check() {
        if (screen_.generation == seen_) return;
        if (Driver().Visible()) ++drawsWithPointerShown;
        seen_ = screen_.generation;
    }
    void Sync() { seen_ = screen_.generation; }

    int drawsWithPointerShown = 0;

  protected:
    void Pump(bool asks) override {
        Check();
        HeadlessHost::Pump(asks);
    }

  private:
    const gfx::Screen& screen_;
    std::uint64_t seen_ = 0;
};

class LayoutTest : public ::testing::Test {
  protected:
    LayoutTest() : host(screen), mouse(host, files), program(gr, mouse, host, files) {
        int driver = gfx::kDetect, mode = 0;
        gr.InitGraph(driver, mode, "");
        for (int page : {1, 0}) {
            gr.SetActivePage(page);
            gr.SetFillStyle(gfx::kSolidFill, ui::kLightBlue);
            gr.Bar(0, kWorkTop, 640, 350);
        }
        mouse.MouseInit();
        host.Sync();
        program.Hierarchy.CurrentModel = model::AhpHierarchy::NewHierarchy("NoName");
        ResetCalls();
    }

    void TearDown() override {
        host.Check();
        EXPECT_EQ(host.drawsWithPointerShown, 0) << "drawn without hiding the pointer";
        EXPECT_TRUE(host.Driver().Visible()) << "pointer left hidden";
    }

    int Pixel(int page, int x, int y) const {
        return screen.pages[page][y * gfx::kScreenWidth + x];
    }

    // Pixels of the rectangle on a page (both corners included) that are not `colour`.
    int CountOther(int page, int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += Pixel(page, x, y) != colour;
        return n;
    }

    gfx::Screen screen;
    gfx::Graphics gr{screen};
    WatchingHost host;
    dos::FileSystem files{dos::DriveMap{}};
    input::Mouse mouse;
    shell::Program program;
};

// The columns of a layout from the left: X, element names from the top, the links flag.
struct ColumnView {
    int x = 0;
    std::vector<std::string> names;
    bool linksToNext = false;
    bool isAltColumn = false;
    bool operator==(const ColumnView&) const = default;
};

inline std::vector<ColumnView> Columns(const shell::HierarchyLayout& layout) {
    std::vector<ColumnView> out;
    for (const shell::LayoutColumn* c = layout.FirstColumn.get(); c; c = c->Next.get()) {
        ColumnView view{c->X, {}, c->LinksToNext, c == layout.AltColumn};
        for (const model::AhpAlternative* e = c->FirstElement; e; e = layout.NextInColumn(*e))
            view.names.push_back(e->Name());
        out.push_back(view);
    }
    return out;
}

inline void PrintTo(const ColumnView& c, std::ostream* os) {
    *os << "{x " << c.x << (c.isAltColumn ? " alt" : "") << (c.linksToNext ? " links" : "") << ":";
    for (const auto& n : c.names)
        *os << " [" << n << "]";
    *os << "}";
}

}  // namespace layouttest
