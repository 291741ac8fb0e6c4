#pragma once
// volink run in-process (the program rig) in a child with a fault injected when the script
// reaches a given step, and the run's outcome as one line of text: how it ended (the exit
// status, or the fatal report main would print with its exit code) and which of the
// messages in question it showed.

#include <string>
#include <vector>

#include "fault.h"
#include "platform/dos/io_error.h"
#include "volink/program/message_oracle.h"
#include "volink/program/program_rig.h"

namespace failure {

struct Injection {
    Fault fault;
    rlim_t room = 0;   // for a disk that fills up
    std::string tail;  // the fault holds from the first of these script lines on
};

// The number of script commands in `text`.
inline std::size_t Steps(const std::string& text) {
    return testsupport::ScreenRig::Parse(text).size();
}

// Runs the rig (built by the parent; the child works on its copy) with `args`.
inline std::string RunWithFault(testsupport::ProgramRig& rig, const std::vector<std::string>& args,
                                const Injection& injection,
                                const std::vector<std::string>& messages,
                                const std::function<std::string()>& state = {}) {
    return InChild([&] {
        const std::size_t from = Steps(injection.tail);
        bool injected = false;
        const auto inject = [&] {
            if (injected) return;
            injected = true;
            if (!Inject(injection.fault, injection.room)) throw std::runtime_error("no fault");
        };
        if (from >= rig.host.StepsLeft()) inject();  // before start-up
        rig.host.onPump = [&] {
            if (rig.frames.empty() || rig.screen.generation != rig.lastGeneration) {
                rig.frames.push_back(rig.screen.pages[rig.screen.visualPage]);
                rig.lastGeneration = rig.screen.generation;
            }
            if (rig.host.StepsLeft() <= from) inject();
        };
        std::string text;
        try {
            text = "exit " + std::to_string(rig.Run(args));
        } catch (const dos::IoError& e) {
            text = "status " + std::to_string(e.Code()) + ": " + e.what();
        }
        if (!injected) text += "; no fault";
        if (rig.host.StepsLeft() != 0 && text.starts_with("exit"))
            text += "; " + std::to_string(rig.host.StepsLeft()) + " steps left";
        for (const std::string& m : messages)
            if (testsupport::FramesWithMessage(rig.frames, m) > 0) text += "; shown: " + m;
        if (state) text += "; " + state();
        return text;
    });
}

}  // namespace failure
