// The path and text functions on DOS texts.

#include "volink/group/path_text.h"

namespace group {

std::string ExtensionOf(std::string_view name) {
    const auto dot = name.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

FileArgument SplitFileArgument(std::string_view text) {
    FileArgument out;
    const auto blank = text.rfind(' ');
    const std::size_t lastStart = blank == std::string_view::npos ? 0 : blank + 1;
    out.prefix = std::string(text.substr(0, lastStart));
    const std::string_view last = text.substr(lastStart);
    out.extension = ExtensionOf(last);
    if (last.find('.') != std::string_view::npos)
        out.file = std::string(last);
    else
        out.prefix += last;
    return out;
}

void DefaultModelExtension(std::string& name) {
    if (ExtensionOf(name).empty() && (name.empty() || name.back() != '.') && name.size() <= 8)
        name += ".TAV";
}

bool IsDosName(std::string_view name) {
    // Characters DOS never allowed in a name. A listed name is written into group files
    // one per line and read by the converter as a name or a pattern, so a line break or
    // a wildcard in a host name would turn one file into other entries.
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127 ||
            std::string_view(" \"*?/\\[]:;|=,+<>").find(c) != std::string_view::npos)
            return false;
    }
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
           extension.find('.') == std::string_view::npos;
}

}  // namespace group
