// Writes examples/CAR.TAV and examples/LARGE.TAV: make_example_models EXAMPLES_DIR

#include <fstream>
#include <iostream>
#include <string>

#include "example_models.h"
#include "volink/model/tav_writer.h"

// Builds both sample models in memory and writes their FormatTav text in binary mode, so the line
// ends stay as formatted. The exit status is 2 for a wrong argument count and 1 for a failed
// write; if the first file fails, the second is not attempted.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_example_models EXAMPLES_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    auto write = [&](const char* name, const model::AhpHierarchy& h) {
        std::ofstream out(dir + "/" + name, std::ios::binary);
        out << model::FormatTav(h, name);
        return static_cast<bool>(out);
    };
    bool ok = write("CAR.TAV", *model::examples::BuildCarModel()) &&
              write("LARGE.TAV", *model::examples::BuildLargeModel());
    return ok ? 0 : 1;
}
