/*
 * Chooses the back-end at run time from the options, and at compile time by whether
 * VOLINK_HAVE_SDL2 is defined; a null host comes with its reason in `error`.
 */
#include "platform/backends/host_factory.h"

#include "platform/backends/headless/headless_host.h"
#include "platform/backends/headless/script.h"
#ifdef VOLINK_HAVE_SDL2
#include "platform/backends/sdl2/sdl_host.h"
#endif

namespace backends {

std::unique_ptr<input::Host> CreateHost(const Options& options, const gfx::Screen& screen,
                                        const std::string& title, std::string& error) {
    if (options.headless) {
        Script script;
        // Without a file the command list stays empty, so the host finds its script exhausted at
        // the first query that asks for input.
        if (!options.scriptFile.empty()) {
            script = LoadScript(options.scriptFile, &error);
            if (!script.Ok()) return nullptr;
        }
        // The commands are moved into the host, which owns them from here on; the screen is passed
        // by reference.
        return std::make_unique<HeadlessHost>(screen, std::move(script.commands),
                                              options.scriptFile.empty()
                                                  ? std::string("the event script")
                                                  : "event script " + options.scriptFile);
    }
#ifdef VOLINK_HAVE_SDL2
    return SdlHost::Create(screen, title, options, error);
#else
    (void)title;
    error = "this build has no window back-end; run with --headless --script FILE";
    return nullptr;
#endif
}

bool HasWindowBackend() {
#ifdef VOLINK_HAVE_SDL2
    return true;
#else
    return false;
#endif
}

}  // namespace backends
