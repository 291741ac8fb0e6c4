// TAVGROUP.INI as anyone may have left it: read, checked against the current directory
// (every question answered by a scripted key), written back, read again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backends/headless/headless_host.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "volink/group/directories.h"
#include "volink/ui/dialogs.h"

namespace {

std::filesystem::path Root() {
    static const std::filesystem::path root = [] {
        static char dir[] = "/tmp/fuzz_group_settingsXXXXXX";
        if (!mkdtemp(dir)) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return std::filesystem::path(dir);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path root = Root();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root))
        std::filesystem::remove_all(e, ec);
    std::ofstream(root / "TAVGROUP.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    gfx::Screen screen;
    gfx::Graphics gr(screen);
    int driver = gfx::kDetect, mode = 0;
    gr.InitGraph(driver, mode, "");
    // The first byte picks the answers: y or n to every question.
    const char answer = size > 0 && (data[0] & 1) ? 'y' : 'n';
    std::string script;
    for (int i = 0; i < 12; ++i)
        script += std::string("key ") + answer + "\nkey x\n";
    backends::HeadlessHost host(screen, backends::ParseScript(script).commands);
    dos::FileSystem files(dos::DriveMap{{{'C', root}}});
    input::Mouse mouse(host, files);
    mouse.MouseInit();
    ui::Context ctx{gr, mouse, host, files};
    ui::Dialogs dialogs(ctx);
    try {
        group::Directories dirs;
        group::ReadGroupSettings(dialogs, dirs);
        group::CheckDirectories(dialogs, dirs);
        if (dirs.VolinkDirectory.size() > group::kMaxDirectoryLength ||
            dirs.GroupDirectory.size() > group::kMaxDirectoryLength)
            std::abort();
        group::Directories again;
        group::ReadGroupSettings(dialogs, again);
    } catch (const input::EndOfInput&) {
        // More questions than answers: the program would have waited for the user.
    }
    return 0;
}
