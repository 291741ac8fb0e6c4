#pragma once
// A ProcessRunner for the tests: records every request and answers through a handler that
// may write the program's standard output where the request sends it.

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos/process.h"

namespace doscmd::testing {

class RecordingRunner : public dos::ProcessRunner {
  public:
    using Handler = std::function<dos::ProcessOutcome(const dos::ProcessRequest&)>;

    std::vector<dos::ProcessRequest> calls;
    Handler handler;  // none: every program exits 0 without output

    dos::ProcessOutcome Run(const dos::ProcessRequest& request) override {
        calls.push_back(request);
        if (handler) return handler(request);
        return {dos::ProcessOutcome::Status::kExited, 0};
    }

    // Writes text as the program's standard output, as the host runner would direct it.
    static void WriteOutput(const dos::ProcessRequest& request, const std::string& text) {
        if (!request.standardOutput) return;
        std::ofstream out(*request.standardOutput, request.appendOutput
                                                       ? std::ios::binary | std::ios::app
                                                       : std::ios::binary | std::ios::trunc);
        out << text;
    }
};

inline dos::ProcessOutcome Exited(int code) {
    return {dos::ProcessOutcome::Status::kExited, code};
}

}  // namespace doscmd::testing
