#pragma once
// The whole of volink run in-process on a headless host: drive C on a temporary
// directory that is a proper installation (TAVGROUP.INI naming C:\ and C:\GROUPS), the
// event script given, and every page the host saw at its input queries kept on request.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen_rig.h"
#include "volink/shell/program.h"
#include "volink/shell/volink_run.h"

namespace testsupport {

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct ProgramRig {
    explicit ProgramRig(const std::string& script, bool install = true)
        : host(screen, ScreenRig::Parse(script), "test script"),
          files(dos::DriveMap{{{'C', tree.Root()}}}),
          mouse(host, files),
          program(gr, mouse, host, files) {
        if (install) {
            WriteText(tree.Root() / "TAVGROUP.INI", "C:\\\r\nC:\\GROUPS\r\n");
            std::filesystem::create_directory(tree.Root() / "GROUPS");
        }
    }

    // Copies an example model into the installation.
    void AddExample(const std::string& name) {
        std::filesystem::copy_file(std::filesystem::path(VOLINK_EXAMPLES) / name,
                                   tree.Root() / name);
    }

    int Run(const std::vector<std::string>& args = {}) {
        return shell::RunVolink(program, args, out);
    }

    // Keeps the visual page as it was at every input query where the screen had changed.
    void KeepFrames() {
        host.onPump = [this] {
            if (frames.empty() || screen.generation != lastGeneration) {
                frames.push_back(screen.pages[screen.visualPage]);
                lastGeneration = screen.generation;
            }
        };
    }

    int Pixel(int page, int x, int y) const { return screen.pages[page][y * gfx::kScreenWidth + x]; }

    TempTree tree;
    gfx::Screen screen;
    gfx::Graphics gr{screen};
    RigHost host;
    dos::FileSystem files;
    input::Mouse mouse;
    shell::Program program;
    std::ostringstream out;
    std::vector<gfx::Page> frames;
    std::uint64_t lastGeneration = 0;
};

inline int At(const gfx::Page& page, int x, int y) { return page[y * gfx::kScreenWidth + x]; }

// True when a frame shows, on the text rows ending at `baseline` from x, a pixel of the colour
// somewhere in [x, x + 8 * cells).
inline bool TextAt(const gfx::Page& page, int x, int baseline, int cells, int colour) {
    for (int y = baseline - 7; y <= baseline; ++y)
        for (int px = x; px < x + 8 * cells; ++px)
            if (At(page, px, y) == colour) return true;
    return false;
}

}  // namespace testsupport
