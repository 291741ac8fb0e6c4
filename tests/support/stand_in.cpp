// A stand-in for a program the package starts: it appends "PID PARENT" to the file that
// VOLINK_TEST_PIDS names (and ignores hang-ups when VOLINK_TEST_NOHUP is set), then
//   batch TEXT  writes TEXT into TAVCONV.BAT of its directory and ends with 0 (as volink);
//   say TEXT    prints TEXT and ends with 0;
//   otherwise   prints a line and waits 30 s for a signal, with every signal's default
//               action, as a program busy converting or copying.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        signal(sig, SIG_DFL);
    if (std::getenv("VOLINK_TEST_NOHUP")) signal(SIGHUP, SIG_IGN);
    if (const char* pids = std::getenv("VOLINK_TEST_PIDS")) {
        const std::string line = std::to_string(getpid()) + " " + std::to_string(getppid()) + "\n";
        const int fd = open(pids, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 90;
        close(fd);
    }
    if (argc > 2 && !std::strcmp(argv[1], "batch")) {
        std::FILE* batch = std::fopen("TAVCONV.BAT", "wb");
        if (!batch || std::fputs(argv[2], batch) < 0 || std::fclose(batch) != 0) return 91;
        return 0;
    }
    if (argc > 2 && !std::strcmp(argv[1], "say")) {
        std::printf("%s\n", argv[2]);
        return 0;
    }
    std::printf("working\n");
    std::fflush(stdout);
    for (int i = 0; i < 300; ++i)
        usleep(100 * 1000);
    return 0;
}
