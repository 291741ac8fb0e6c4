// gfxdemo: a test card of the graphics layer that answers the mouse and the keyboard, in a
// window or headless. It writes every key and click it sees to standard output, one line
// each ("key 97", "key 0 82", "click 1 100 50", "drag 1 10 10 90 40"), so scripts and tests
// can tell what reached it. SPACE or P shows the other page, C puts the pointer at
// (320, 170), ESC ends.
//
//   gfxdemo [--scale N]                 in a window
//   gfxdemo --headless --script FILE    driven by an event script

#include <cstdio>
#include <string>

#include "gfxdemo/test_card.h"
#include "platform/backends/host_factory.h"
#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "platform/input/dos_keys.h"

namespace {

void Report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class Demo {
  public:
    Demo(input::Host& host, gfx::Screen& screen, dos::FileSystem& files)
        : host_(host), g_(screen), mouse_(host, files) {}

    int Run() {
        int driver = gfx::kDetect, mode = gfx::kMode640x350;
        g_.InitGraph(driver, mode, "");
        if (g_.GraphResult() != gfx::kGrOk) {
            std::fputs("gfxdemo: graphics could not be started\n", stderr);
            return 1;
        }
        if (!mouse_.MouseReset()) {
            std::fputs("gfxdemo: no mouse\n", stderr);
            return 1;
        }
        gfxdemo::DrawTestCard(g_);
        mouse_.MouseInit();
        Status();

        while (!host_.CloseRequested()) {
            if (host_.KeyPressed() && !Key(host_.ReadKey())) break;
            mouse_.MouseShow();
            int x = 0, y = 0;
            if (const int b = mouse_.MouseClicked(x, y)) Click(b, x, y);
        }
        mouse_.MouseHide();
        g_.CloseGraph();
        return 0;
    }

  private:
    // False when the key ends the demo.
    bool Key(int code) {
        if (code == input::kExtendedPrefix) {
            const int scan = host_.KeyPressed() ? host_.ReadKey() : 0;
            lastKey_ = "0 " + std::to_string(scan);
        } else {
            lastKey_ = std::to_string(code);
        }
        Report("key " + lastKey_);
        if (code == input::kKeyEsc) return false;
        if (code == ' ' || code == 'p' || code == 'P') {
            page_ = 1 - page_;
            mouse_.MouseHide();
            g_.SetActivePage(page_);
            g_.SetVisualPage(page_);
            mouse_.MouseSetPage(page_);
            mouse_.MouseShow();
        }
        if (code == 'c' || code == 'C') {
            // The program places the pointer: the system pointer must follow.
            mouse_.MouseSetPos(320, 170);
        }
        Status();
        return true;
    }

    void Click(int button, int x, int y) {
        Report("click " + std::to_string(button) + " " + std::to_string(x) + " " +
               std::to_string(y));
        lastClick_ = std::to_string(button) + " at " + std::to_string(x) + "," + std::to_string(y);
        Mark(x, y, button == 1 ? gfx::kYellow : gfx::kLightRed);
        if (mouse_.Held(button)) {
            // A drag: mark the path until the button comes up.
            int px = x, py = y, cx = x, cy = y;
            while (mouse_.ButtonStillDown(button, cx, cy)) {
                if (cx != px || cy != py) Mark(cx, cy, gfx::kLightGreen);
                px = cx;
                py = cy;
            }
            Report("drag " + std::to_string(button) + " " + std::to_string(x) + " " +
                   std::to_string(y) + " " + std::to_string(cx) + " " + std::to_string(cy));
            lastClick_ += " drag to " + std::to_string(cx) + "," + std::to_string(cy);
        }
        Status();
    }

    void Mark(int x, int y, int colour) {
        mouse_.MouseHide();
        gfxdemo::DrawClickMark(g_, x, y, colour);
        mouse_.MouseShow();
    }

    void Status() {
        const std::string text = "key " + lastKey_ + "  click " + lastClick_ + "  page " +
                                 std::to_string(page_) + "  SPACE flips, C centres, ESC ends";
        mouse_.MouseHide();
        for (int p = 0; p < gfx::kPageCount; ++p) {
            g_.SetActivePage(p);
            gfxdemo::DrawStatus(g_, text);
        }
        g_.SetActivePage(page_);
        mouse_.MouseShow();
    }

    input::Host& host_;
    gfx::Graphics g_;
    input::Mouse mouse_;
    int page_ = 0;
    std::string lastKey_ = "-";
    std::string lastClick_ = "-";
};

void Usage(std::FILE* out) {
    std::fputs("usage: gfxdemo [options]\n", out);
    std::fputs(backends::OptionsHelp().c_str(), out);
}

}  // namespace

int main(int argc, char** argv) {
    const backends::CommandLine line = backends::ParseCommandLine(argc, argv);
    if (line.help) {
        Usage(stdout);
        return 0;
    }
    if (!line.error.empty() || !line.dosArgs.empty()) {
        std::fprintf(stderr, "gfxdemo: %s\n",
                     line.error.empty() ? "takes no parameters" : line.error.c_str());
        Usage(stderr);
        return 2;
    }
    gfx::Screen screen;
    std::string error;
    const auto host = backends::CreateHost(line.options, screen, "gfxdemo", error);
    if (!host) {
        std::fprintf(stderr, "gfxdemo: %s\n", error.c_str());
        return 1;
    }
    try {
        dos::FileSystem files;
        return Demo(*host, screen, files).Run();
    } catch (const input::EndOfInput& e) {
        std::fprintf(stderr, "gfxdemo: %s\n", e.what());
        return e.ExitStatus();
    } catch (const dos::IoError& e) {
        std::fprintf(stderr, "gfxdemo: %s\n", e.what());
        return e.Code();
    }
}
