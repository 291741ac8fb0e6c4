/*
 * Passes an ending signal on to the running child, cleans up, and lets the program die by that
 * same signal. RunningChild publishes the child's pid in two statics, which the handler reads to
 * end and reap it. Starting and reaping must not be interrupted by the handler, so
 * EndingSignalsBlocked covers those steps: the caller holds it around the start, and Reap takes it
 * itself.
 */
#include "platform/dos/ending_signals.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/dos/temp_files.h"

namespace dos {
namespace {

// A handler can reach nothing but statics. The owner keeps a forked child of this process,
// which inherits the copy, from signalling its parent's child.
std::atomic<pid_t> publishedChild{0};
std::atomic<pid_t> publishedOwner{0};
// A handler may interrupt code in the middle of an atomic operation; with a lock inside, it could
// wait for itself.
static_assert(std::atomic<pid_t>::is_always_lock_free);

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr long kPollMs = 10;

sigset_t EndingSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals)
        sigaddset(&set, sig);
    return set;
}

void EndRunningChild(int sig) noexcept {
    const pid_t pid = publishedChild.load();
    if (pid <= 0 || publishedOwner.load() != getpid()) return;
    kill(pid, sig);
    kill(pid, SIGCONT);  // a stopped child would keep the signal pending for good
    const timespec step{0, kPollMs * 1000 * 1000};
    // Counts the sleeps asked for, not measured time: about 500 polls of 10 ms before SIGKILL.
    for (long waited = 0;; waited += kPollMs) {
        int status;
        const pid_t got = waitpid(pid, &status, WNOHANG);
        // An error other than EINTR means there is no such child left to wait for, so it ends the
        // loop as well.
        if (got == pid || (got < 0 && errno != EINTR)) break;
        if (waited >= kChildGraceMs) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        nanosleep(&step, nullptr);
    }
    publishedChild.store(0);
}

extern "C" void EndCleanly(int sig) {
    CleanUpForEndingSignal(sig);
    struct sigaction action {};
    // The signal is blocked while its handler runs, so raise only leaves it pending. The default
    // action must be back before the unblocking delivers it, or this handler would run again.
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);  // dies here
}

}  // namespace

void EndCleanlyOnSignals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(sig, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = EndCleanly;
        action.sa_mask = EndingSet();  // one clean-up at a time
        action.sa_flags = SA_RESTART;
        sigaction(sig, &action, nullptr);
    }
}

void CleanUpForEndingSignal(int sig) noexcept {
    // The interrupted code may be about to read errno, for handlers that return to it.
    const int savedErrno = errno;
    EndRunningChild(sig == SIGINT || sig == SIGTERM || sig == SIGHUP ? sig : SIGTERM);
    RemoveListedTempFiles();
    errno = savedErrno;
}

EndingSignalsBlocked::EndingSignalsBlocked() {
    const sigset_t set = EndingSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

RunningChild::~RunningChild() {
    if (pid_ > 0 && publishedChild.load() == pid_) publishedChild.store(0);
}

void RunningChild::Started(pid_t pid) noexcept {
    pid_ = pid;
    // The owner goes first: once the pid is visible, the owner check already matches.
    publishedOwner.store(getpid());
    publishedChild.store(pid);
}

pid_t RunningChild::Reap(int& status, bool wait) noexcept {
    // Waited for without reaping: until it is reaped its id cannot go to another process.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT | (wait ? 0 : WNOHANG)) !=
        0)
        return -1;
    // Only without wait: info was zeroed, and the pid stays 0 while the child still runs.
    if (info.si_pid == 0) return 0;
    // Held until the return, so no handler runs on this thread between unpublishing and reaping.
    // The waitpid below does not have to wait, since the child has already ended.
    EndingSignalsBlocked blocked;
    publishedChild.store(0);
    pid_t got;
    while ((got = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got == pid_) pid_ = 0;
    return got;
}

}  // namespace dos
