// volink_soak: the whole of volink under a long pseudo-random event stream, its model
// checked every so many events. See soak_run.h.

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "soak/soak_run.h"

namespace {

void Usage() {
    std::cerr << "usage: volink_soak [--seed N] [--events N] [--check-every K] [--examples DIR]\n"
                 "                   [--failure-dir DIR] [--replay DIR]\n";
}

}  // namespace

int main(int argc, char** argv) {
    soak::Options options;
    options.examples = VOLINK_EXAMPLES;
    // Made absolute here, so a later change of the current directory does not alter which place is
    // meant.
    options.failureDir = std::filesystem::absolute("soak-failure");
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option takes a value, so a last argument without one, such as a lone "--seed", ends
        // in the usage text.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        // A number must use up the whole value: "12x" stops at the x and an empty value yields no
        // digits, so neither counts. The path options ignore the result.
        const unsigned long long n = std::strtoull(value, &end, 10);
        const bool number = end != value && *end == '\0';
        if (arg == "--seed" && number) {
            options.seed = n;
        } else if (arg == "--events" && number) {
            options.events = n;
        } else if (arg == "--check-every" && number && n > 0) {
            // Zero matches no later branch either and so ends in the usage text.
            options.checkEvery = n;
        } else if (arg == "--examples") {
            options.examples = std::filesystem::absolute(value);
        } else if (arg == "--failure-dir") {
            options.failureDir = std::filesystem::absolute(value);
        } else if (arg == "--replay") {
            options.replay = std::filesystem::absolute(value);
        } else {
            Usage();
            return 2;
        }
    }
    try {
        // A replay directory takes precedence over a generated run; an exception from either gives
        // status 2, as bad arguments do.
        if (!options.replay.empty()) return soak::RunReplay(options, std::cout);
        return soak::RunSoak(options, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "volink_soak: " << e.what() << "\n";
        return 2;
    }
}
