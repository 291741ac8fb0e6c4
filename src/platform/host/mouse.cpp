#include "platform/host/mouse.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/dos/io_error.h"
#include "platform/graphics/screen.h"

namespace input {

namespace {

constexpr int kGetMaxX = gfx::kScreenWidth - 1;
constexpr int kGetMaxY = gfx::kScreenHeight - 1;

}  // namespace

Mouse::Mouse(Host& host, dos::FileSystem& files, std::string posName)
    : host_(host), files_(files), posName_(std::move(posName)) {}

void Mouse::Call(int function) {
    regs_.ax = static_cast<std::int16_t>(function);
    host_.MouseCall(regs_);
}

bool Mouse::MouseReset() {
    Call(0);
    return regs_.ax != 0;
}

void Mouse::MouseInit() {
    Call(0);
    MouseLimits();
    Call(1);
    held_[0] = held_[1] = false;
}

void Mouse::MouseLimits() {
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
        // Part of the same question: a turn in between could apply the next scripted step
        // before the program has acted on this press.
        regs_.bx = static_cast<std::int16_t>(b - 1);
        regs_.ax = 6;
        host_.MouseCallSameTurn(regs_);
        held_[b - 1] = (regs_.ax & b) != 0;
        return true;
    }
    held_[b - 1] = false;
    return false;
}

int Mouse::MouseClicked(int& x, int& y) {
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
        x = regs_.cx;
        y = regs_.dx;
        return false;
    }
    Call(3);
    x = regs_.cx;
    y = regs_.dx;
    return true;
}

std::string Mouse::PosLeaf() const {
    const std::size_t cut = posName_.find_last_of("\\/:");
    return cut == std::string::npos ? posName_ : posName_.substr(cut + 1);
}

bool Mouse::LoadMousePos(int& x, int& y) {
    const std::optional<std::string> content = files_.ReadFile(posName_);
    if (!content) return false;
    if (content->size() < 4) throw dos::IoError(dos::kDiskReadError, PosLeaf());
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*content)[i]); };
    x = static_cast<std::int16_t>(byte(0) | (byte(1) << 8));
    y = static_cast<std::int16_t>(byte(2) | (byte(3) << 8));
    return true;
}

void Mouse::SaveMousePos(int x, int y) {
    const auto sx = static_cast<std::uint16_t>(static_cast<std::int16_t>(x));
    const auto sy = static_cast<std::uint16_t>(static_cast<std::int16_t>(y));
    const char bytes[4] = {static_cast<char>(sx & 0xFF), static_cast<char>(sx >> 8),
                           static_cast<char>(sy & 0xFF), static_cast<char>(sy >> 8)};
    dos::ReplacingFile out;
    // A file that cannot be created is refused as every other create is; only a write
    // that fails once the file is open is a disk write error.
    if (!out.Open(files_, posName_))
        throw dos::IoError(
            files_.ResolveForCreate(posName_) ? dos::kAccessDenied : dos::kPathNotFound, PosLeaf());
    out.Write(std::string_view(bytes, sizeof bytes));
    out.Commit();
}

void Mouse::DeleteMousePos() {
    if (!files_.FileExists(posName_)) return;
    if (!files_.RemoveFile(posName_)) throw dos::IoError(dos::kAccessDenied, PosLeaf());
}

}  // namespace input
