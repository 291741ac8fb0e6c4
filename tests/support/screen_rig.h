#pragma once
// A headless volink screen for tests: graphics started, a mouse on a scripted host, DOS
// drive C on a temporary directory, and the ui context over them.

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "support/temp_tree.h"
#include "volink/ui/context.h"

namespace testsupport {

// The headless host with a hook at each of its turns, so a test can look at the screen
// while a dialog waits.
class RigHost : public backends::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    std::function<void()> onPump;  // at the turns of input queries only

  protected:
    void Pump(bool asks) override {
        if (asks && onPump) onPump();
        HeadlessHost::Pump(asks);
    }
};

struct ScreenRig {
    explicit ScreenRig(const std::string& script = "")
        : host(screen, Parse(script), "test script"),
          files(dos::DriveMap{{{'C', tree.Root()}}}),
          mouse(host, files),
          ctx{gr, mouse, host, files} {
        int driver = gfx::kDetect, mode = 0;
        gr.InitGraph(driver, mode, "");
        mouse.MouseInit();
    }

    static std::vector<backends::ScriptCommand> Parse(const std::string& text) {
        backends::Script s = backends::ParseScript(text);
        EXPECT_TRUE(s.Ok()) << s.error;
        return std::move(s.commands);
    }

    int Pixel(int page, int x, int y) const {
        return screen.pages[page][y * gfx::kScreenWidth + x];
    }

    // From now on `seen` holds page 0 as it was at the latest input query.
    void Watch(gfx::Page& seen) {
        host.onPump = [this, &seen] { seen = screen.pages[0]; };
    }

    TempTree tree;
    gfx::Screen screen;
    gfx::Graphics gr{screen};
    RigHost host;
    dos::FileSystem files;
    input::Mouse mouse;
    ui::Context ctx;
};

}  // namespace testsupport
