#pragma once
// Ending on a signal without leaving anything behind. A program that is ended by SIGINT,
// SIGTERM or SIGHUP first ends the program it is running (the one child a ProcessRunner
// waits for), then removes its listed temporary files, then dies by the same signal, so
// that whoever started it sees how it ended.
//
// The signal goes to the child itself, not to a process group: the child stays in its
// parent's group, where a terminal's Ctrl+C and Ctrl+Z reach the whole cycle at once and a
// program of the batch that reads the terminal is not stopped as a background job.

#include <signal.h>
#include <sys/types.h>

namespace dos {

// How long an ended child may take before it is killed (SIGKILL).
inline constexpr int kChildGraceMs = 5000;

// Installs the handler for SIGINT, SIGTERM and SIGHUP; a signal ignored at the start
// (nohup, a background job) stays ignored.
void EndCleanlyOnSignals();

// What that handler does before the program dies: sends the child the signal (SIGINT,
// SIGTERM and SIGHUP as they are, any other as SIGTERM), continues it in case it is
// stopped, waits for it (kChildGraceMs, then SIGKILL) and reaps it; then removes the listed
// temporary files. Async-signal-safe, for other handlers that end the program.
void CleanUpForEndingSignal(int sig) noexcept;

// SIGINT, SIGTERM, SIGHUP and SIGQUIT blocked while it lives, so that a handler never sees
// a child or a temporary file half made or half forgotten.
class EndingSignalsBlocked {
  public:
    EndingSignalsBlocked();
    ~EndingSignalsBlocked();
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
    // The mask from before, which a new child must start with.
    const sigset_t& Previous() const { return previous_; }

  private:
    sigset_t previous_;
};

// The child a ProcessRunner runs, published for the handler from its start until it is
// reaped. One at a time.
class RunningChild {
  public:
    RunningChild() = default;
    ~RunningChild();
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    // Call with EndingSignalsBlocked alive around the start, so that a signal arriving
    // meanwhile waits until the child is published.
    void Started(pid_t pid) noexcept;
    // Reaps the child once it has ended, unpublishing it first, so that the handler never
    // signals a process id that may have been reused. wait: until it ends; otherwise 0 while
    // it runs. The child's pid when reaped (status as waitpid gives it); -1 with errno.
    pid_t Reap(int& status, bool wait) noexcept;

  private:
    pid_t pid_ = 0;
};

}  // namespace dos
