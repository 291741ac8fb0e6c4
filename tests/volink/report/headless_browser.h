#pragma once
// A real browser for the report tests: Debian's Chromium, headless, on a fresh profile,
// with nothing that would reach the network, and the tools that read what it printed.
//
// Chromium is VOLINK_CHROMIUM when set, else "chromium" or "chromium-browser" on PATH.
// --no-sandbox is passed only when running as root, which Chromium needs there; a user's
// run keeps the sandbox.

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_tree.h"

extern char** environ;

namespace browsertest {

// A program on PATH (or the path given), if it is there.
inline std::optional<std::string> FindProgram(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name.find('/') != std::string::npos) {
            if (access(name.c_str(), X_OK) == 0) return name;
            continue;
        }
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        for (std::size_t at = 0; at <= dirs.size();) {
            std::size_t end = dirs.find(':', at);
            if (end == std::string::npos) end = dirs.size();
            const std::string candidate = dirs.substr(at, end - at) + "/" + name;
            if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
            at = end + 1;
        }
    }
    return std::nullopt;
}

inline std::optional<std::string> FindChromium() {
    if (const char* set = std::getenv("VOLINK_CHROMIUM"); set && *set) return FindProgram({set});
    return FindProgram({"chromium", "chromium-browser"});
}

// CI installs the browser, so there a missing one is a failure; elsewhere the test says
// what to install and is skipped.
inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Runs argv with both outputs into files of dir, ended after `seconds` by timeout(1).
inline ProgramRun RunProgram(const std::filesystem::path& dir, std::vector<std::string> argv,
                             int seconds = 60) {
    argv.insert(argv.begin(), {"timeout", "-k", "5", std::to_string(seconds)});
    const std::string outPath = (dir / "run.out").string(), errPath = (dir / "run.err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> args;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    ProgramRun run;
    pid_t pid;
    if (posix_spawnp(&pid, "timeout", &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = testsupport::Slurp(outPath);
    run.err = testsupport::Slurp(errPath);
    return run;
}

// Chromium on `page` with the extra arguments (--screenshot=..., --print-to-pdf=...,
// --dump-dom), a profile of its own under dir.
inline ProgramRun RunChromium(const std::string& chromium, const std::filesystem::path& dir,
                              const std::filesystem::path& page,
                              const std::vector<std::string>& extra) {
    static int profiles = 0;
    const std::filesystem::path profile = dir / ("profile" + std::to_string(++profiles));
    std::vector<std::string> argv = {chromium,
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile.string(),
                                     "--hide-scrollbars",
                                     "--force-device-scale-factor=1",
                                     "--enable-logging=stderr",
                                     "--v=0"};
    if (geteuid() == 0) argv.push_back("--no-sandbox");
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back("file://" + std::filesystem::absolute(page).string());
    return RunProgram(dir, argv);
}

// The lines of Chromium's log that concern the page: its console (a refused load, a
// script error), failed loads and network errors. The machine's own complaints (D-Bus, GPU)
// are not the page's.
inline std::vector<std::string> PageErrors(const std::string& log) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (line.find(":CONSOLE") != std::string::npos ||
            line.find("net::ERR_") != std::string::npos ||
            line.find("Failed to load") != std::string::npos)
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // row by row
    const std::uint8_t* At(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

inline std::optional<Image> ReadPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Image out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return std::nullopt;
    return out;
}

}  // namespace browsertest
