// The installer's VOLNKINS.INI and VOLNKINS.HLP as anything: the input, cut at the first
// byte 0x1E, is the list (then the help text; without a cut there is no help file, and an
// input that starts with the cut has no list). Two scripted sessions on a memory console
// in a fresh tree, with a copier that starts nothing: one installs into C:\INST, one shows
// the help. Whatever the files hold, nothing is written outside the install directory,
// every copy names a file of the source directory, and the outcome is the one a plain
// reading of the list gives.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/file_system.h"
#include "platform/dos/io_error.h"
#include "platform/dos/process.h"
#include "platform/terminal/memory_console.h"
#include "volnkins/installer.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

constexpr char kSeparator = '\x1e';
const char* const kPackage[] = {"VOLINK", "VO2TAV", "README.TXT", "volgroup"};

const fs::path& Root() {
    static const fs::path root = [] {
        static char memory[] = "/dev/shm/fuzz_volnkins_iniXXXXXX";
        static char disk[] = "/tmp/fuzz_volnkins_iniXXXXXX";
        static const char* dir = mkdtemp(memory) ? memory : mkdtemp(disk);
        if (!dir) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        unsetenv("COMSPEC");  // the copier is the default interpreter below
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

// Every file of the tree with its content, directories as "<dir>".
std::map<fs::path, std::string> Snapshot() {
    std::map<fs::path, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(Root()))
        all[e.path()] = e.is_directory() ? "<dir>" : Slurp(e.path());
    return all;
}

bool Under(const fs::path& p, const fs::path& dir) {
    const std::string s = p.string() + "/", d = dir.string() + "/";
    return s.compare(0, d.size(), d) == 0;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The list as a plain reading gives it: up to a Ctrl-Z, lines ended by LF or CR LF, each
// cut to 80 characters, empty ones skipped, names cut to 30, at most 100.
std::vector<std::string> PlainList(std::string_view text) {
    std::vector<std::string> names;
    std::string line;
    const auto end = [&] {
        if (!line.empty() && names.size() < volnkins::kMaxTableEntries)
            names.push_back(line.substr(0, 80).substr(0, volnkins::kMaxFileName));
        line.clear();
    };
    for (std::size_t i = 0; i < text.size() && text[i] != '\x1a'; ++i) {
        if (text[i] == '\n') {
            end();
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        } else {
            line += text[i];
        }
    }
    end();
    return names;
}

class Copier final : public dos::ProcessRunner {
  public:
    explicit Copier(fs::path interpreter) : interpreter_(std::move(interpreter)) {}
    std::vector<std::string> copied;  // the names after "copy "

    dos::ProcessOutcome Run(const dos::ProcessRequest& request) override {
        Check(request.program == interpreter_);
        Check(request.arguments.size() == 2 && request.arguments[0] == "/C");
        const std::string& command = request.arguments[1];
        const std::string tail = " C:\\INST";
        Check(command.size() <= volnkins::kMaxCommand);
        Check(command.compare(0, 5, "copy ") == 0);
        Check(command.size() >= 5 + tail.size() &&
              command.compare(command.size() - tail.size(), tail.size(), tail) == 0);
        copied.push_back(command.substr(5, command.size() - 5 - tail.size()));
        if (request.capturedOutput) *request.capturedOutput = "        1 file(s) copied\r\n";
        return {dos::ProcessOutcome::Status::kExited, 0};
    }

  private:
    fs::path interpreter_;
};

// The tree is made once; each input only sets the list and the help and takes away what
// an installation made (anything else that changed would have stopped the run).
void MakeTree(const std::optional<std::string_view>& list,
              const std::optional<std::string_view>& help) {
    const fs::path& root = Root();
    static const bool made = [&] {
        fs::create_directories(root / "c/SRC");
        fs::create_directories(root / "c/OTHER");
        Write(root / "c/OTHER/KEEP.TXT", "elsewhere\r\n");
        Write(root / "c/TAVGROUP.INI", "C:\\OLD\r\n\r\n");
        for (const char* name : kPackage)
            Write(root / "c/SRC" / name, std::string("program ") + name);
        return true;
    }();
    (void)made;
    std::error_code ec;
    fs::remove_all(root / "c/INST", ec);
    const fs::path ini = root / "c/SRC/VOLNKINS.INI", hlp = root / "c/SRC/VOLNKINS.HLP";
    if (list)
        Write(ini, *list);
    else
        fs::remove(ini, ec);
    if (help)
        Write(hlp, *help);
    else
        fs::remove(hlp, ec);
    fs::current_path(root / "c/SRC", ec);
}

// The memory console's screen and transcript with keys of its own: the memory console
// keeps a copy of the screen at every key, which would be most of the target's time.
class KeyedConsole final : public terminal::Console {
  public:
    explicit KeyedConsole(std::string_view keys) : keys_(keys) {}
    void ClearScreen() override { inner.ClearScreen(); }
    void GotoXY(int x, int y) override { inner.GotoXY(x, y); }
    int WhereX() const override { return inner.WhereX(); }
    int WhereY() const override { return inner.WhereY(); }
    void Write(std::string_view text) override { inner.Write(text); }
    void NewLine() override { inner.NewLine(); }
    void Flush() override {}
    int ReadKey() override {
        if (next_ == keys_.size()) throw dos::IoError(dos::kDiskReadError, "CON");
        return static_cast<unsigned char>(keys_[next_++]);
    }
    const std::string& Transcript() const { return inner.Transcript(); }

    terminal::MemoryConsole inner;

  private:
    std::string keys_;
    std::size_t next_ = 0;
};

// Runs the dialogue on the keys; true when it ended by itself, false when the keys ran out.
bool Session(KeyedConsole& console, Copier& copier) {
    dos::FileSystem files(dos::DriveMap{{{'C', Root() / "c"}}});
    volnkins::Installer installer(console, files, copier, Root() / "doscmd");
    try {
        installer.Run();
    } catch (const dos::IoError& e) {
        Check(e.FileName() == "CON");
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find(kSeparator);
    std::optional<std::string_view> list = input.substr(0, cut);
    std::optional<std::string_view> help;
    if (cut != std::string_view::npos) {
        help = input.substr(cut + 1);
        if (cut == 0) list.reset();
    }

    // Installing: the directory, no group directory, then yes to every question.
    {
        MakeTree(list, help);
        const std::map<fs::path, std::string> before = Snapshot();
        KeyedConsole console("C:\\INST\r\ryyyy");
        Copier copier(Root() / "doscmd");
        Check(Session(console, copier));
        const fs::path inst = Root() / "c/INST";
        const std::map<fs::path, std::string> after = Snapshot();
        for (const auto& [path, content] : before) {
            const auto it = after.find(path);
            Check(it != after.end() && it->second == content);
        }
        for (const auto& [path, content] : after)
            if (!before.count(path)) Check(path == inst || Under(path, inst));

        std::vector<std::string> source;
        for (const auto& e : fs::directory_iterator(Root() / "c/SRC"))
            source.push_back(e.path().filename().string());
        for (const std::string& name : copier.copied) {
            bool known = false;
            for (const std::string& s : source)
                known = known || SameName(name, s);
            Check(known);
        }

        const std::string& t = console.Transcript();
        bool missing = false;
        if (list) {
            for (const std::string& name : PlainList(*list)) {
                bool found = false;
                for (const std::string& s : source)
                    found = found || SameName(name, s);
                missing = missing || !found;
            }
        }
        const bool installed = t.find("VOLINK was installed to 'C:\\INST'.") != std::string::npos;
        Check(installed != (t.find("VOLINK was NOT installed.") != std::string::npos));
        // (A list may name the message itself, and the missing names are shown.)
        if (!list || list->find("not found") == std::string_view::npos)
            Check((t.find("File VOLNKINS.INI not found.") != std::string::npos) == !list);
        Check((t.find("The following files are missing:") != std::string::npos) ==
              (list && missing));
        Check(installed == (list && !missing));
        if (installed) {
            Check(copier.copied.size() >= PlainList(*list).size());
            Check(Slurp(inst / "TAVGROUP.INI") == "C:\\INST\r\nC:\\INST\r\n");
        } else {
            Check(!fs::exists(inst / "TAVGROUP.INI"));
        }
    }

    // The help, page after page (ten of them at most), until the keys run out; it writes
    // nothing at all.
    {
        std::error_code ec;
        fs::current_path(Root() / "c/SRC", ec);
        const std::map<fs::path, std::string> before = Snapshot();
        KeyedConsole console("?\r" + std::string(10, 'q'));
        Copier copier(Root() / "doscmd");
        Check(!Session(console, copier));
        // FUZZ_TRACE=1 shows what the help session wrote, to follow a found input.
        if (std::getenv("FUZZ_TRACE")) std::fprintf(stderr, "%s\n", console.Transcript().c_str());
        Check(copier.copied.empty());
        Check(Snapshot() == before);
        if (!help || help->find("not found") == std::string_view::npos)
            Check((console.Transcript().find("Help file 'VOLNKINS.HLP' not found.") !=
                   std::string::npos) == !help);
    }
    std::error_code ec;
    fs::current_path(Root(), ec);
    return 0;
}
