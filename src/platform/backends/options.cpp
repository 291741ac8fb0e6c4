/*
 * Separates a program's own options from the DOS parameters that follow them. ParseCommandLine
 * walks argv, splits each option at its equals sign, fetches a missing value from the next
 * argument and lets Apply store the result. The first error ends the walk and is returned in
 * CommandLine::error, with the options before it already applied. What remains after the options
 * is copied to dosArgs unexamined.
 */
#include "platform/backends/options.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace backends {

namespace {

constexpr int kMaxScale = 8;

// An option as written: "--name" or "--name=value".
struct Option {
    std::string_view name;
    std::string_view value;
    bool hasValue = false;
};

// Splits at the first "=", so "--script=a=b" names the file "a=b". hasValue tells "--script=" with
// its empty value from a plain "--script". The views refer to the argument itself.
Option SplitOption(std::string_view arg) {
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos) return {arg, {}, false};
    return {arg.substr(0, eq), arg.substr(eq + 1), true};
}

// A new option with a value must be listed here as well as in Apply, or "--name=value" is refused
// before Apply sees it.
bool TakesValue(std::string_view name) {
    return name == "--script" || name == "--scale";
}

// The scale a value names: a whole number from 1 to kMaxScale, nothing else.
std::optional<int> ScaleOf(std::string_view value) {
    int scale = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
    // The end check refuses trailing characters, as in "2x"; "+2" fails too, because from_chars
    // takes no plus sign.
    if (ec != std::errc{} || end != value.data() + value.size() || scale < 1 || scale > kMaxScale)
        return std::nullopt;
    return scale;
}

// Applies one option with its value; the error, or empty when it was understood.
std::string Apply(const Option& option, CommandLine& result) {
    if (option.name == "--headless") {
        result.options.headless = true;
    } else if (option.name == "--help") {
        result.help = true;
    } else if (option.name == "--script") {
        if (option.value.empty()) return "--script needs a file name";
        result.options.scriptFile = std::string(option.value);
        result.options.headless = true;
    } else if (option.name == "--scale") {
        const std::optional<int> scale = ScaleOf(option.value);
        if (!scale) return "--scale needs a whole number from 1 to " + std::to_string(kMaxScale);
        result.options.scale = *scale;
        result.options.scaleGiven = true;
    } else {
        return "unknown option " + std::string(option.name);
    }
    return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Must come before the prefix test, which "--" would also pass. It is skipped, so it does
        // not become a DOS parameter.
        if (arg == "--") {
            ++i;
            break;
        }
        // An argument with a single dash, such as "-x", ends the options as well and is kept as
        // the first DOS parameter.
        if (arg.substr(0, 2) != "--") break;
        Option option = SplitOption(arg);
        // The value of "--script FILE" is the next argument, whatever it looks like.
        const bool takesValue = TakesValue(option.name);
        if (takesValue && !option.hasValue) {
            if (i + 1 >= argc) {
                result.error = std::string(option.name) + " needs a value";
                return result;
            }
            // Advancing i consumes the value, so a file name that begins with "--" is not read as
            // an option.
            option.value = argv[++i];
        } else if (!takesValue && option.hasValue) {
            result.error = std::string(option.name) + " takes no value";
            return result;
        }
        result.error = Apply(option, result);
        if (!result.error.empty()) return result;
    }
    // Starts where the first loop stopped; when the options used up all arguments, dosArgs stays
    // empty.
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
