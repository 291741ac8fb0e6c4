/*
 * Wraps the numbered mouse-driver calls and keeps one click position in a four-byte file. Requests
 * go through one shared register block that also brings back the answers, so arguments are loaded
 * just before a call and results copied out right after it. A press reported by the button query
 * sets a per-button held flag, which the drag query then relies on. Load, save and delete each
 * look the file up afresh, ignoring ASCII case.
 */
#include "platform/input/mouse.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/dos/io_error.h"
#include "platform/graphics/screen.h"

namespace input {

namespace {

constexpr int kGetMaxX = gfx::kScreenWidth - 1;
constexpr int kGetMaxY = gfx::kScreenHeight - 1;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // Only A to Z are folded; bytes above 127 must match exactly.
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        // A signal can interrupt the write before any byte went out, so it is tried again. A short
        // write loops on with the rest, and a zero result counts as failure so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Mouse::Mouse(Host& host, std::filesystem::path posFile)
    : host_(host), posFile_(std::move(posFile)) {}

void Mouse::Call(int function) {
    regs_.ax = static_cast<std::int16_t>(function);
    host_.MouseCall(regs_);
}

bool Mouse::MouseReset() {
    Call(0);
    return regs_.ax != 0;
}

void Mouse::MouseInit() {
    // The reset hides the pointer at level -1 and restores full-screen limits, so the limits and
    // the show must come after it; one show raises the level to 0, visible.
    Call(0);
    MouseLimits();
    Call(1);
    held_[0] = held_[1] = false;
}

void Mouse::MouseLimits() {
    // On the 640 x 350 screen this gives 639 - 8 = 631 and 349 - 8 = 341.
    MouseSetWindow(0, 0, kGetMaxX - 8, kGetMaxY - 8);
}

void Mouse::MouseShow() {
    Call(1);
}

void Mouse::MouseHide() {
    Call(2);
}

void Mouse::MouseSetPos(int x, int y) {
    regs_.cx = static_cast<std::int16_t>(x);
    regs_.dx = static_cast<std::int16_t>(y);
    Call(4);
}

void Mouse::MouseSetWindow(int x1, int y1, int x2, int y2) {
    regs_.cx = static_cast<std::int16_t>(x1);
    regs_.dx = static_cast<std::int16_t>(x2);
    Call(7);
    regs_.cx = static_cast<std::int16_t>(y1);
    regs_.dx = static_cast<std::int16_t>(y2);
    Call(8);
}

void Mouse::MouseSetPage(int page) {
    regs_.bx = static_cast<std::int16_t>(page);
    Call(29);
}

bool Mouse::ButtonPressed(int b, int& x, int& y) {
    if (b < 1 || b > 2) return false;
    regs_.bx = static_cast<std::int16_t>(b - 1);
    Call(5);
    if (regs_.bx > 0) {
        x = regs_.cx;
        y = regs_.dx;
        // Function 5 left its count in BX, so the button number is loaded again. Function 6 then
        // clears the releases counted so far, and the drag query sees only later ones.
        regs_.bx = static_cast<std::int16_t>(b - 1);
        Call(6);
        // b doubles as its own state bit, 1 for left and 2 for right; this holds just for these
        // two numbers.
        held_[b - 1] = (regs_.ax & b) != 0;
        return true;
    }
    held_[b - 1] = false;
    return false;
}

int Mouse::MouseClicked(int& x, int& y) {
    // Returning here leaves a right press counted in the driver for the next call.
    if (ButtonPressed(1, x, y)) return 1;
    if (ButtonPressed(2, x, y)) return 2;
    return 0;
}

bool Mouse::ButtonStillDown(int b, int& x, int& y) {
    if (b < 1 || b > 2) return false;
    regs_.bx = static_cast<std::int16_t>(b - 1);
    Call(6);
    if (regs_.bx > 0 || !held_[b - 1]) {
        // Without dropping the hold here, a second question after the release would see
        // no new release and answer "still down" for a button that is up.
        held_[b - 1] = false;
        // When the button was not held, this is the last release counted since the reset, which
        // may be an old one.
        x = regs_.cx;
        y = regs_.dx;
        return false;
    }
    Call(3);
    x = regs_.cx;
    y = regs_.dx;
    return true;
}

// Prefers the exact name, then takes the first directory entry that differs only in case. With no
// match the configured path comes back, which lets a save create the file under that name.
std::filesystem::path Mouse::ExistingPosFile() const {
    std::error_code ec;
    if (std::filesystem::exists(posFile_, ec)) return posFile_;
    std::filesystem::path dir = posFile_.parent_path();
    const std::string leaf = posFile_.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
        if (SameIgnoringCase(entry.path().filename().string(), leaf)) {
            return dir.empty() ? entry.path().filename() : entry.path();
        }
    }
    return posFile_;
}

bool Mouse::LoadMousePos(int& x, int& y) {
    const std::filesystem::path path = ExistingPosFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    unsigned char bytes[4];
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (in.gcount() != static_cast<std::streamsize>(sizeof bytes)) {
        throw dos::IoError(dos::kDiskReadError, posFile_.filename().string());
    }
    // Low byte first; the cast restores the sign, so FF FF gives 65535 and then -1.
    x = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    y = static_cast<std::int16_t>(bytes[2] | (bytes[3] << 8));
    return true;
}

void Mouse::SaveMousePos(int x, int y) {
    const std::filesystem::path target = ExistingPosFile();
    const std::string name = posFile_.filename().string();
    const auto sx = static_cast<std::uint16_t>(static_cast<std::int16_t>(x));
    const auto sy = static_cast<std::uint16_t>(static_cast<std::int16_t>(y));
    // For example, 300 is 0x012C and is stored as 2C 01.
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(sx & 0xFF), static_cast<unsigned char>(sx >> 8),
        static_cast<unsigned char>(sy & 0xFF), static_cast<unsigned char>(sy >> 8)};

    std::filesystem::path dir = target.parent_path();
    // The temporary file sits in the target's directory so that the rename stays on one file
    // system and swaps the complete file in at once.
    std::string temp =
        ((dir.empty() ? std::filesystem::path(".") : dir) / ".mousepos.XXXXXX").string();
    // The X's are replaced in place, so temp then holds the real name that the rename and the
    // unlink need.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw dos::IoError(dos::kDiskWriteError, name);
    // mkstemp creates the file for its owner only; give it the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0;
    ok = WriteAll(fd, bytes, sizeof bytes) && ok;
    // The close stands left of && so the descriptor is released even after a failed step.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        throw dos::IoError(dos::kDiskWriteError, name);
    }
}

void Mouse::DeleteMousePos() {
    const std::filesystem::path path = ExistingPosFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    in.close();
    std::error_code ec;
    // A file that vanished since the check makes remove return false without an error code, and
    // that is reported as access denied too.
    if (!std::filesystem::remove(path, ec) || ec) {
        throw dos::IoError(dos::kAccessDenied, posFile_.filename().string());
    }
}

}  // namespace input
