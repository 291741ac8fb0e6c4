// Any bytes as an event script. The headless back-end's parser either accepts them, every
// command carrying the line it came from, or refuses them with the number of a line of the
// text and a reason. An accepted script (its first 64 commands, drags of at most 50 steps,
// no shots) then drives the whole volink on CAR.TAV; the run must end, either by the
// program's own exit or once the script has run out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/script.h"
#include "platform/dos/io_error.h"
#include "platform/host/host.h"
#include "volink_rig.h"

namespace {

using fuzzrig::Check;

constexpr std::size_t kMaxCommands = 64;
constexpr int kMaxDragSteps = 50;

int LineCount(std::string_view text) {
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    backends::Script script = backends::ParseScript(text);
    const int lines = LineCount(text);
    if (!script.Ok()) {
        Check(script.errorLine >= 1 && script.errorLine <= lines);
        return 0;
    }
    Check(script.errorLine == 0);
    int last = 0;
    for (const backends::ScriptCommand& c : script.commands) {
        Check(c.line >= 1 && c.line <= lines && c.line > last);
        last = c.line;
        Check(c.button == 0 || c.button == 1);
    }

    // Bounded: the run is a few thousand input queries at most. A shot would write a file
    // wherever the script names it.
    std::vector<backends::ScriptCommand> commands;
    for (backends::ScriptCommand& c : script.commands) {
        if (commands.size() == kMaxCommands) break;
        if (c.op == backends::ScriptOp::kShot) continue;
        if (c.op == backends::ScriptOp::kDrag) c.steps = std::clamp(c.steps, 0, kMaxDragSteps);
        commands.push_back(std::move(c));
    }
    const fuzzrig::fs::path& root = fuzzrig::Root("fuzz_event_script");
    fuzzrig::MakeInstallation(root);
    {
        fuzzrig::Volink volink(root, std::move(commands));
        try {
            const int status = volink.Run({"CAR.TAV"});
            Check(status == 0);
        } catch (const input::EndOfInput&) {
            Check(volink.host.ScriptDone());  // it gave up only after the script's end
        } catch (const dos::IoError&) {
            // A fatal input/output error ends the program too (a file it was told to read).
        }
    }
    std::error_code ec;
    fuzzrig::fs::current_path(root, ec);
    return 0;
}
