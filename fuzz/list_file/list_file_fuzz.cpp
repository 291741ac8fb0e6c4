// vo2tav's name expansion over list files in a temporary tree. The input is cut at each
// byte 0x1E: the first part holds the command-line names, one a line; every further part
// is a file of the tree, its first byte choosing which (list files, model files, one in a
// directory below, a link to a list), the rest its content. The names NameSource delivers,
// and where it fails, must be those of a plain recursive reading of the same texts; a list
// that names itself, directly or through others, must end the run, and so must the first
// member file, name looked up or nested list past the run's limits (small ones here, so
// that the fuzzer reaches them); the expansion ends.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "vo2tav/name_source.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

constexpr char kSeparator = '\x1e';
constexpr std::size_t kMaxCommandNames = 8;
constexpr vo2tav::ExpansionLimits kLimits{.modelFiles = 400, .lookups = 600, .depth = 3};

// Host names of the tree's files, chosen by the first byte of a part.
constexpr const char* kFiles[] = {"A.LST",  "b.lst",      "SUB/C.LST", "M1.MOD",
                                  "m2.mod", "SUB/M3.MOD", "D.LST",     "EMPTY.MOD"};

const fs::path& Root() {
    static const fs::path root = [] {
        static char memory[] = "/dev/shm/fuzz_list_fileXXXXXX";
        static char disk[] = "/tmp/fuzz_list_fileXXXXXX";
        static const char* dir = mkdtemp(memory) ? memory : mkdtemp(disk);
        if (!dir) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return fs::canonical(dir);
    }();
    return root;
}

void Write(const fs::path& p, std::string_view text) {
    std::ofstream(p, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names of a list file as a plain reading of its text gives them: up to a Ctrl-Z, one
// per line (LF ends a line, the CR before it goes), 76 characters to a name with the rest
// of a longer line read as the next one, while the 20,000-byte area holds them.
std::vector<std::string> PlainNames(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (char c : text) {
        if (c == '\x1a') break;
        open = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line += c;
        }
    }
    if (open) lines.push_back(line);

    std::vector<std::string> names;
    std::size_t used = 0;
    for (const std::string& l : lines) {
        std::size_t at = 0;
        do {
            std::string name = l.substr(at, vo2tav::kListLineLength);
            at += vo2tav::kListLineLength;
            used += name.size() + 2;
            if (12 * names.size() + used > vo2tav::kListArea - 1) return names;
            names.push_back(std::move(name));
        } while (at < l.size());
    }
    return names;
}

struct Expected {
    const dos::FileSystem& files;
    std::vector<std::string> events;
    std::vector<std::string> open;  // the list files being read, by their host file
    bool stopped = false;
    std::size_t lookups = 0;
    std::size_t modelFiles = 0;

    void Stop(const std::string& message) {
        events.push_back("fail vo2tav: " + message + "\r\n");
        stopped = true;
    }

    void Expand(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            if (stopped) return;
            if (name.empty()) continue;
            if (lookups++ == kLimits.lookups) {
                Stop("more than " + std::to_string(kLimits.lookups) + " names to look up");
                return;
            }
            if (name[0] == '@') {
                const std::string list = name.substr(1);
                const std::optional<std::string> text = files.ReadFile(list);
                if (!text) {
                    Stop("cannot open file " + list);
                    return;
                }
                std::string id = "name " + list;
                if (const auto host = files.Resolve(list)) id = fs::canonical(*host).string();
                for (const std::string& o : open)
                    if (o == id) {
                        Stop("list file " + list + " names itself");
                        return;
                    }
                if (open.size() == kLimits.depth) {
                    Stop("list files nested more than " + std::to_string(kLimits.depth) + " deep");
                    return;
                }
                open.push_back(id);
                Expand(PlainNames(*text));  // the whole text: the reader may stop earlier
                open.pop_back();
                continue;
            }
            for (const std::string& match : files.FindFiles(name)) {
                if (modelFiles++ == kLimits.modelFiles) {
                    Stop("more than " + std::to_string(kLimits.modelFiles) +
                         " model files to read");
                    return;
                }
                events.push_back("file " + std::string(dos::DirectoryPart(name)) + match);
            }
        }
    }
};

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos <= text.size() && lines.size() < kMaxCommandNames) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line.substr(0, 80));
        pos = end + 1;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    std::error_code ec;
    fs::current_path(root, ec);
    for (const auto& e : fs::directory_iterator(root))
        fs::remove_all(e, ec);
    fs::create_directory(root / "SUB");
    fs::create_symlink("A.LST", root / "LINK.LST", ec);

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t pos = 0;;) {
        const std::size_t cut = input.find(kSeparator, pos);
        parts.push_back(input.substr(pos, cut == std::string_view::npos ? cut : cut - pos));
        if (cut == std::string_view::npos) break;
        pos = cut + 1;
    }
    for (std::size_t k = 1; k < parts.size(); ++k) {
        if (parts[k].empty()) continue;
        const std::size_t which = static_cast<unsigned char>(parts[k][0]) % std::size(kFiles);
        Write(root / kFiles[which], parts[k].substr(1));
    }

    const dos::FileSystem files(dos::DriveMap{{{'C', root}}});
    const std::vector<std::string> commandLine = Lines(parts[0]);
    Expected expected{files, {}, {}, false, 0, 0};
    expected.Expand(commandLine);

    vo2tav::NameSource source(files, commandLine, kLimits);
    for (std::size_t k = 0;; ++k) {
        const vo2tav::NameSource::Next next = source.NextModelFile();
        if (next.failure) {
            Check(k < expected.events.size());
            Check(expected.events[k] == "fail " + next.failure->message);
            Check(next.failure->exitCode == 1);
            Check(k + 1 == expected.events.size());
            break;
        }
        if (!next.file) {
            Check(k == expected.events.size());
            break;
        }
        Check(k < expected.events.size());
        Check(expected.events[k] == "file " + next.file->name);
        const auto host = files.Resolve(next.file->name);
        Check(host.has_value() && Slurp(*host) == next.file->text);
    }
    fs::current_path(root, ec);
    return 0;
}
