#include "platform/backends/options.h"

#include <charconv>
#include <string_view>

namespace backends {

namespace {

constexpr int kMaxScale = 8;

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg.substr(0, 2) != "--") break;

        std::string_view name = arg;
        std::string_view value;
        bool hasValue = false;
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        const bool takesValue = name == "--script" || name == "--scale";
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) {
                result.error = std::string(name) + " needs a value";
                return result;
            }
            value = argv[++i];
            hasValue = true;
        } else if (!takesValue && hasValue) {
            result.error = std::string(name) + " takes no value";
            return result;
        }

        if (name == "--headless") {
            result.options.headless = true;
        } else if (name == "--help") {
            result.help = true;
        } else if (name == "--script") {
            if (value.empty()) {
                result.error = "--script needs a file name";
                return result;
            }
            result.options.scriptFile = std::string(value);
            result.options.headless = true;
        } else if (name == "--scale") {
            int scale = 0;
            const auto [end, ec] =
                std::from_chars(value.data(), value.data() + value.size(), scale);
            if (ec != std::errc{} || end != value.data() + value.size() || scale < 1 ||
                scale > kMaxScale) {
                result.error =
                    "--scale needs a whole number from 1 to " + std::to_string(kMaxScale);
                return result;
            }
            result.options.scale = scale;
            result.options.scaleGiven = true;
        } else {
            result.error = "unknown option " + std::string(name);
            return result;
        }
    }
    for (; i < argc; ++i)
        result.dosArgs.emplace_back(argv[i]);
    return result;
}

std::string OptionsHelp() {
    return "  --headless      no window: input from an event script, virtual clock\n"
           "  --script FILE   read the event script FILE (implies --headless)\n"
           "  --scale N       window size in multiples of 640 x 350, 1 to 8 (default 2)\n"
           "  --help          show this list\n";
}

}  // namespace backends
