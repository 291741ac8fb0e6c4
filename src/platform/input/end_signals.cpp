#include "platform/input/end_signals.h"

#include <signal.h>

#include <csignal>

namespace input {
namespace {

// The one state a signal handler may touch.
volatile std::sig_atomic_t endSignal = 0;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnEndSignal(int sig) {
    if (endSignal != 0) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        return;
    }
    endSignal = sig;
}

}  // namespace

void CatchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a signal must not fail a read or write that was under way.
    action.sa_flags = SA_RESTART;
    for (int sig : kEndSignals)
        ::sigaction(sig, &action, nullptr);
}

bool EndSignalArrived() {
    return endSignal != 0;
}

}  // namespace input
