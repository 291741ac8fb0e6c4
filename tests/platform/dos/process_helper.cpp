// A program for the process tests: "args" prints its arguments one per line, "cwd" prints
// its working directory, "exit N" ends with code N, "signal" ends by SIGTERM;
// "both" writes a line to each output and ends with 4, "stdin" reports what one read of
// standard input gave, "flood N" writes N bytes, "background" leaves a program of its own
// running for 30 s with the outputs open (it prints that one's process id) and ends at once.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 99;
    if (!std::strcmp(argv[1], "args")) {
        for (int i = 2; i < argc; ++i)
            std::printf("%s\n", argv[i]);
        return 0;
    }
    if (!std::strcmp(argv[1], "cwd")) {
        char dir[4096];
        if (!getcwd(dir, sizeof dir)) return 98;
        std::printf("%s\n", dir);
        return 0;
    }
    if (!std::strcmp(argv[1], "both")) {
        std::printf("to out\n");
        std::fflush(stdout);
        std::fprintf(stderr, "to err\n");
        return 4;
    }
    if (!std::strcmp(argv[1], "stdin")) {
        char byte;
        std::printf("read %d\n", static_cast<int>(read(STDIN_FILENO, &byte, 1)));
        return 0;
    }
    if (!std::strcmp(argv[1], "flood") && argc > 2) {
        for (long i = std::atol(argv[2]); i > 0; --i)
            std::putchar('x');
        return 0;
    }
    if (!std::strcmp(argv[1], "background")) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child < 0) return 96;
        if (child == 0) {
            sleep(30);
            std::printf("late\n");
            std::fflush(stdout);
            _exit(0);
        }
        std::printf("background %d\n", static_cast<int>(child));
        return 0;
    }
    if (!std::strcmp(argv[1], "exit") && argc > 2) return std::atoi(argv[2]);
    if (!std::strcmp(argv[1], "signal")) raise(SIGTERM);
    return 97;
}
