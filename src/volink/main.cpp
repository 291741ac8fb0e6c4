// volink: interval AHP analysis. For now only the batch mode exists; the window follows.

#include <iostream>
#include <string>
#include <string_view>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "volink/model/print_weights.h"

namespace {

constexpr int kUsageStatus = 2;

int Usage() {
    std::cerr << "usage: volink --print-weights MODEL.TAV\n";
    return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "--print-weights") return Usage();
    try {
        dos::FileSystem fs;
        return model::PrintWeights(fs, argv[2], std::cout, std::cerr);
    } catch (const dos::IoError& e) {
        std::cerr << e.what() << '\n';
        return e.Code();
    }
}
