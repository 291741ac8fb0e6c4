/*
 * Delivers member files one at a time, walking the names depth first. levels_ is a stack with the
 * command line at the bottom and the list file being read on top, so a list's names take the place
 * of the @ entry that named it. NextModelFile uses up the matches of one name before it takes the
 * next, and its position is kept between calls.
 */
#include "vo2tav/name_source.h"

#include <sys/stat.h>

#include <new>

namespace vo2tav {

namespace {

constexpr std::size_t kIndexBytes = 12;
constexpr std::size_t kNameOverhead = 2;

}  // namespace

std::vector<std::string> ParseListFile(std::string_view text) {
    text = text.substr(0, text.find('\x1a'));
    std::vector<std::string> names;
    std::size_t used = 0;
    const auto take = [&](std::string_view name) {
        // Two names of 8 characters need 0 + 0 + 8 + 2 = 10 bytes, then 12 + 10 + 8 + 2 = 32.
        const std::size_t need = kIndexBytes * names.size() + used + name.size() + kNameOverhead;
        if (need > kListArea - 1) return false;
        used += name.size() + kNameOverhead;
        names.emplace_back(name);
        return true;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t lineEnd = end;
        // A CR is dropped only in front of an LF; a last line without an LF keeps its CR.
        if (lineEnd > pos && text[lineEnd - 1] == '\r' && end < text.size()) --lineEnd;
        std::string_view line = text.substr(pos, lineEnd - pos);
        // The body runs once even for an empty line, which gives the empty name. A line of 80
        // characters gives names of 76 and 4, and one of exactly 76 gives no empty name after it.
        do {
            if (!take(line.substr(0, kListLineLength))) return names;
            line.remove_prefix(line.size() < kListLineLength ? line.size() : kListLineLength);
        } while (!line.empty());
        pos = next;
    }
    return names;
}

NameSource::NameSource(const dos::FileSystem& fs, std::vector<std::string> commandLineNames)
    : fs_(fs) {
    levels_.push_back(Level{std::move(commandLineNames), 0, {}});
}

std::optional<Failure> NameSource::EnterListFile(const std::string& listName) {
    const std::optional<std::string> text = fs_.ReadFile(listName);
    if (!text) return Failure{"vo2tav: cannot open file " + listName + "\r\n", 1};

    // A list file read again below itself would never end: stop at the repetition. The
    // file is known by its device and inode, so links and other spellings count too; by
    // its name should the host not tell.
    std::string identity = "name " + listName;
    if (const auto host = fs_.Resolve(listName)) {
        struct stat info {};
        if (::stat(host->c_str(), &info) == 0)
            identity = "file " + std::to_string(info.st_dev) + " " + std::to_string(info.st_ino);
    }
    // Only the lists still open are compared, so the same list may be named again once it has been
    // finished.
    for (const Level& level : levels_)
        if (level.identity == identity)
            return Failure{"vo2tav: list file " + listName + " names itself\r\n", 1};

    Level level;
    try {
        level.names = ParseListFile(*text);
    } catch (const std::bad_alloc&) {
        return Failure{"out of memory", 1};
    }
    level.identity = identity;
    levels_.push_back(std::move(level));
    return std::nullopt;
}

NameSource::Next NameSource::NextModelFile() {
    for (;;) {
        if (nextMatch_ < matches_.size()) {
            const std::string name = matchDirectory_ + matches_[nextMatch_++];
            std::optional<std::string> text = fs_.ReadFile(name);
            if (!text)
                return {std::nullopt, Failure{"vo2tav: cannot open file " + name + "\r\n", 1}};
            return {ModelFile{name, std::move(*text)}, std::nullopt};
        }
        matches_.clear();
        nextMatch_ = 0;

        Level& level = levels_.back();
        if (level.next == level.names.size()) {
            // The bottom level is never popped, so back() stays valid and a call after the end
            // again returns nothing.
            if (levels_.size() == 1) return {};
            levels_.pop_back();
            continue;
        }
        // Copied, with next already advanced, because EnterListFile pushes onto levels_ and may
        // invalidate the level reference.
        const std::string name = level.names[level.next++];
        if (!name.empty() && name[0] == '@') {
            if (auto failure = EnterListFile(name.substr(1)))
                return {std::nullopt, std::move(failure)};
            continue;
        }
        if (name.empty()) continue;  // matches no file
        // The matches are joined to the pattern's directory part when opened. A name without
        // matches is passed over without a failure.
        matches_ = fs_.FindFiles(name);
        matchDirectory_ = std::string(dos::DirectoryPart(name));
    }
}

}  // namespace vo2tav
