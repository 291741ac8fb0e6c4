/*
 * Turns a run's names into member files, handed out one per call in the order the names stand. A
 * stack of name lists, each with its own cursor, drives this: the top list supplies the next name,
 * a name starting with @ pushes that list file's names, and a used-up list is popped so that the
 * one below resumes. A plain name is searched for, and its matches are used up before another name
 * is taken. Stack, pending matches and counters persist between calls, so the limits cover the
 * whole run.
 */
#include "vo2tav/name_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/dos/io_error.h"

namespace vo2tav {

namespace {

constexpr std::size_t kIndexBytes = 12;
constexpr std::size_t kNameOverhead = 2;

struct ListText {
    std::string text;      // its first kListTextRead bytes
    std::string identity;  // device and inode, so links and other spellings are one file
};

// Opened as FileSystem::ReadFile opens (ordinary files only, a pipe cannot hang it), but
// read only as far as the area can take names from: a sparse list of gigabytes costs
// nothing. Throws dos::IoError when a read fails after the open.
std::optional<ListText> ReadListText(const dos::FileSystem& fs, const std::string& name) {
    const auto host = fs.Resolve(name);
    if (!host) return std::nullopt;
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    // Checked on the open descriptor, so the answer holds for the very file read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    ListText list;
    list.identity = std::to_string(info.st_dev) + " " + std::to_string(info.st_ino);
    list.text.resize(kListTextRead);
    std::size_t got = 0;
    // One read may deliver less than asked for, so this goes on until the buffer is full or the
    // file ends.
    while (got < kListTextRead) {
        const ssize_t n = ::read(fd, list.text.data() + got, kListTextRead - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            throw dos::IoError(dos::kDiskReadError, name);
        }
    }
    ::close(fd);
    // Without this cut the zero bytes behind a shorter file's text would be parsed as name
    // characters.
    list.text.resize(got);
    return list;
}

Failure Limit(std::string what) {
    return Failure{"vo2tav: " + std::move(what) + "\r\n", 1};
}

}  // namespace

std::vector<std::string> ParseListFile(std::string_view text) {
    text = text.substr(0, text.find('\x1a'));
    std::vector<std::string> names;
    std::size_t used = 0;
    const auto take = [&](std::string_view name) {
        // With 76-character names, the 222nd needs 12 * 221 + 78 * 221 + 78 = 19968 bytes and
        // fits; the 223rd would need 20058 and ends the list.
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
        // A CR goes only when an LF follows it; on a last line without LF it stays part of the
        // name.
        if (lineEnd > pos && text[lineEnd - 1] == '\r' && end < text.size()) --lineEnd;
        std::string_view line = text.substr(pos, lineEnd - pos);
        // The test comes last so that an empty line still gives its one empty name; 160 characters
        // give names of 76, 76 and 8.
        do {
            if (!take(line.substr(0, kListLineLength))) return names;
            line.remove_prefix(line.size() < kListLineLength ? line.size() : kListLineLength);
        } while (!line.empty());
        pos = next;
    }
    return names;
}

NameSource::NameSource(const dos::FileSystem& fs, std::vector<std::string> commandLineNames,
                       const ExpansionLimits& limits)
    : fs_(fs), limits_(limits) {
    levels_.push_back(Level{std::move(commandLineNames), 0, {}});
}

std::optional<Failure> NameSource::EnterListFile(const std::string& listName) {
    const std::optional<ListText> list = ReadListText(fs_, listName);
    if (!list) return Failure{"vo2tav: cannot open file " + listName + "\r\n", 1};

    // A list file read again below itself would never end: stop at the repetition.
    for (const Level& level : levels_)
        if (level.identity == list->identity)
            return Failure{"vo2tav: list file " + listName + " names itself\r\n", 1};
    // The command line is a level too, so at a depth of 32 the stack holds up to 33 levels and the
    // 33rd nested list is refused.
    if (levels_.size() > limits_.depth)
        return Limit("list files nested more than " + std::to_string(limits_.depth) + " deep");

    Level level;
    try {
        level.names = ParseListFile(list->text);
    } catch (const std::bad_alloc&) {
        return Failure{"out of memory", 1};
    }
    level.identity = list->identity;
    levels_.push_back(std::move(level));
    return std::nullopt;
}

NameSource::Next NameSource::NextModelFile() {
    for (;;) {
        if (nextMatch_ < matches_.size()) {
            if (modelFilesRead_ == limits_.modelFiles) {
                return {std::nullopt, Limit("more than " + std::to_string(limits_.modelFiles) +
                                            " model files to read")};
            }
            ++modelFilesRead_;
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
            // The command line's level is never popped, so levels_.back() stays valid and further
            // calls again return neither file nor failure.
            if (levels_.size() == 1) return {};
            levels_.pop_back();
            continue;
        }
        // The cursor moves on first, so a list resumes behind the @ name once the nested one is
        // popped. Don't use level after EnterListFile: its push_back may move the levels.
        const std::string name = level.names[level.next++];
        if (name.empty()) continue;  // matches no file
        if (lookups_ == limits_.lookups) {
            return {std::nullopt,
                    Limit("more than " + std::to_string(limits_.lookups) + " names to look up")};
        }
        ++lookups_;
        if (name[0] == '@') {
            if (auto failure = EnterListFile(name.substr(1)))
                return {std::nullopt, std::move(failure)};
            continue;
        }
        // A name without matches is passed over silently: the loop finds nothing pending and takes
        // the next name.
        matches_ = fs_.FindFiles(name);
        matchDirectory_ = std::string(dos::DirectoryPart(name));
    }
}

}  // namespace vo2tav
