#pragma once
// The whole of volink in-process on the headless host for the fuzz targets: drive C on a
// directory of the process's own that is a proper installation (TAVGROUP.INI naming C:\ and
// C:\GROUPS) with the example model CAR.TAV, emptied before every run.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_host.h"
#include "platform/dos/file_system.h"
#include "platform/graphics/graphics.h"
#include "platform/host/mouse.h"
#include "volink/shell/program.h"
#include "volink/shell/volink_run.h"

namespace fuzzrig {

inline void Check(bool ok) {
    if (!ok) __builtin_trap();
}

namespace fs = std::filesystem;

inline void Write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The example model, read once (the targets change the working directory).
inline const std::string& CarModel() {
    static const std::string text = Slurp(fs::path(VOLINK_EXAMPLES) / "CAR.TAV");
    return text;
}

inline const fs::path& Root(const char* name) {
    static const fs::path root = [name] {
        static std::string memory = std::string("/dev/shm/") + name + "XXXXXX";
        static std::string disk = std::string("/tmp/") + name + "XXXXXX";
        static const char* dir = mkdtemp(memory.data()) ? memory.c_str() : mkdtemp(disk.data());
        if (!dir) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return fs::canonical(dir);
    }();
    return root;
}

// A fresh installation with CAR.TAV and the host's current directory at its root.
inline void MakeInstallation(const fs::path& root) {
    Check(!CarModel().empty());
    std::error_code ec;
    fs::current_path(root, ec);
    for (const auto& e : fs::directory_iterator(root))
        fs::remove_all(e, ec);
    Write(root / "TAVGROUP.INI", "C:\\\r\nC:\\GROUPS\r\n");
    fs::create_directory(root / "GROUPS");
    Write(root / "CAR.TAV", CarModel());
}

// The headless host with a hook at each input query.
class Host : public backends::HeadlessHost {
  public:
    using HeadlessHost::HeadlessHost;
    std::function<void()> onQuery;

  protected:
    void Pump(bool asks) override {
        if (asks && onQuery) onQuery();
        HeadlessHost::Pump(asks);
    }
};

struct Volink {
    Volink(const fs::path& root, std::vector<backends::ScriptCommand> script)
        : host(screen, std::move(script), "fuzz script"),
          files(dos::DriveMap{{{'C', root}}}),
          mouse(host, files),
          program(gr, mouse, host, files) {}

    int Run(const std::vector<std::string>& args) { return shell::RunVolink(program, args, out); }

    gfx::Screen screen;
    gfx::Graphics gr{screen};
    Host host;
    dos::FileSystem files;
    input::Mouse mouse;
    shell::Program program;
    std::ostringstream out;
};

}  // namespace fuzzrig
