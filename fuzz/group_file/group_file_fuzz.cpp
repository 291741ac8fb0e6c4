// G1.GRP as anything may have left it, in a group directory with a few model files: read
// as the list window and the converter read it, then merged into the directory's listing.
// Both are checked against what a plain reading of the text gives.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "volink/group/file_list.h"
#include "volink/group/group_file.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

const fs::path& Root() {
    static const fs::path root = [] {
        static char dir[] = "/tmp/fuzz_group_fileXXXXXX";
        if (!mkdtemp(dir)) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);  // Root() itself may be gone by now
        });
        const fs::path r = fs::canonical(dir);
        fs::create_directories(r / "GROUPS/G1");
        // Names that differ only in case, one longer than an entry can be, and a directory
        // that matches the pattern but is no model file.
        for (const char* name : {"A.MOD", "a.mod", "B.MOD", "MEMBER01.MOD", "LONGMEMBERNAME.MOD"})
            std::ofstream(r / "GROUPS/G1" / name) << "model\r\n";
        fs::create_directories(r / "GROUPS/G1/SUB.MOD");
        return r;
    }();
    return root;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The lines of a DOS text: ended by LF (a CR before it belongs to the end), the text ended
// by the end of the data or a Ctrl-Z; a last line without an end counts.
std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (char c : text) {
        if (c == '\x1a') break;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    if (open) lines.push_back(line);
    return lines;
}

void CheckRead(const group::GroupFileEntries& read, std::string_view text) {
    Check(read.entries.size() <= group::kMaxListEntries);
    for (const std::string& e : read.entries) {
        Check(!e.empty() && e.size() <= group::kMaxGroupEntryLength);
        Check(e.find('\n') == std::string::npos);
    }
    const std::vector<std::string> lines = TextLines(text);
    std::vector<std::string> expected;
    bool dropped = false;
    for (std::size_t i = 0; i < lines.size() && i < group::kMaxListEntries; ++i) {
        if (lines[i].empty()) continue;
        // What the converter would take for a list file or an option is no entry.
        if (lines[i][0] == '@' || lines[i][0] == '-')
            dropped = true;
        else
            expected.push_back(lines[i].substr(0, group::kMaxGroupEntryLength));
    }
    Check(read.entries == expected);
    Check(read.dropped == dropped);
    Check(read.tooMany == (lines.size() > group::kMaxListEntries + 1));
}

// The listing after the merge: the names as they were, in order, the first name of each
// letter-case-blind spelling that some entry names marked, then the entries that named no
// listed file, marked, in order, as far as there is room.
void CheckMerge(const std::vector<std::string>& names, const std::vector<std::string>& entries,
                const group::FileList& merged, bool allFit) {
    Check(merged.Count() <= group::kMaxListEntries);
    Check(merged.Count() >= names.size());
    std::map<std::string, int> wanted;
    for (const std::string& e : entries)
        ++wanted[Lower(e)];
    std::map<std::string, bool> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        Check(merged.entries[i].name == names[i]);
        const std::string key = Lower(names[i]);
        const bool first = !seen[key];
        seen[key] = true;
        Check(merged.entries[i].marked == (first && wanted.count(key) == 1));
    }
    std::vector<std::string> rest;
    for (const std::string& e : entries)
        if (!seen.count(Lower(e))) rest.push_back(e);
    const std::size_t room = group::kMaxListEntries - names.size();
    const std::size_t added = merged.Count() - names.size();
    Check(added == std::min(rest.size(), room));
    Check(allFit == (rest.size() <= room));
    for (std::size_t i = 0; i < added; ++i)
        Check(merged.entries[names.size() + i].name == rest[i] &&
              merged.entries[names.size() + i].marked);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::ofstream(root / "GROUPS/G1/G1.GRP", std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    const dos::FileSystem files(dos::DriveMap{{{'D', root}}});
    const group::GroupFileEntries read = group::ReadGroupFile(files, "D:\\GROUPS\\G1\\G1.GRP");
    CheckRead(read, text);

    // The listing as the list window makes it; the first byte may leave room for fewer
    // appended entries by padding the listing towards a full one.
    std::vector<std::string> names = files.FindFiles("D:\\GROUPS\\G1\\*.MOD");
    Check(names.size() == 5);
    const std::size_t padding =
        size > 0 ? data[0] % (group::kMaxListEntries - names.size() + 1) : 0;
    for (std::size_t i = 0; i < padding; ++i)
        names.push_back("PAD" + std::to_string(i) + ".MOD");
    group::FileList list;
    for (const std::string& n : names)
        list.entries.push_back({n, false});
    const bool allFit = group::MergeGroupEntries(list, read.entries);
    CheckMerge(names, read.entries, list, allFit);
    return 0;
}
