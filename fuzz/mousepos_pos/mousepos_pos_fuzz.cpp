// Any bytes as mousepos.pos when volink starts in group-link mode on CAR.TAV. Shorter than
// 4 bytes is the fatal input/output error naming the file. Otherwise any x and y opens a
// comparison page or nothing: nothing for a point off the screen; when a page opens, the
// run saves the position again (x moved onto the column's, the same y), and a second
// start from that file opens the same page. Without a page the file stays as it was. The
// run ends at ESC and leaves the update batch for the next.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/io_error.h"
#include "volink_rig.h"

namespace {

using fuzzrig::Check;
namespace fs = fuzzrig::fs;

const std::vector<std::string> kGroupLink = {"CAR.TAV", "0", "0", "G.GRP"};

struct Start {
    bool fatal = false;
    bool opened = false;
    std::string goal;  // of the page open at the first input query
};

// One start with the file as given; the first input query looks at the screen, ESC ends.
Start RunOnce(const fs::path& root, std::string_view pos) {
    fuzzrig::MakeInstallation(root);
    fuzzrig::Write(root / "mousepos.pos", pos);
    backends::Script script = backends::ParseScript("wait 1\nkey ESC\n");
    Start start;
    fuzzrig::Volink volink(root, std::move(script.commands));
    bool seen = false;
    volink.host.onQuery = [&] {
        if (seen) return;
        seen = true;
        start.opened = volink.screen.visualPage == 1;
        if (start.opened) {
            Check(volink.program.Comparison.element != nullptr);
            start.goal = volink.program.Comparison.element->Name();
        }
    };
    try {
        Check(volink.Run(kGroupLink) == 0);
    } catch (const dos::IoError& e) {
        Check(e.FileName() == "mousepos.pos");
        start.fatal = true;
        return start;
    }
    Check(seen);
    Check(volink.host.ScriptDone());
    Check(fs::exists(root / "TAVCONV.BAT"));
    return start;
}

int Word(std::string_view b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(b[at]) |
                                     (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view pos(reinterpret_cast<const char*>(data), size);
    const fs::path& root = fuzzrig::Root("fuzz_mousepos_pos");
    const Start first = RunOnce(root, pos);
    Check(first.fatal == (size < 4));
    if (first.fatal) return 0;

    const int x = Word(pos, 0), y = Word(pos, 2);
    const bool onScreen = x >= 0 && x < 640 && y >= 0 && y < 350;
    if (!onScreen) Check(!first.opened);
    const std::string saved = fuzzrig::Slurp(root / "mousepos.pos");
    if (!first.opened) {
        Check(saved == pos);
        return 0;
    }
    Check(saved.size() == 4 && Word(saved, 2) == y);
    const Start again = RunOnce(root, saved);
    Check(again.opened && again.goal == first.goal);
    Check(fuzzrig::Slurp(root / "mousepos.pos") == saved);
    std::error_code ec;
    fs::current_path(root, ec);
    return 0;
}
