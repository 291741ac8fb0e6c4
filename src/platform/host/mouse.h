#pragma once
// The program's own thin layer over the mouse driver: reset, pointer on and off, position
// and limits, the pointer's page, the two questions the program asks (was a button
// pressed since the last question, and where; is it still held, and where is the pointer
// now), and the file `mousepos.pos` that remembers a click position across runs.
//
// Buttons are numbered b = 1 (left) and 2 (right) here; the driver numbers them b - 1.

#include <string>

#include "platform/dos/file_system.h"
#include "platform/host/host.h"

namespace input {

class Mouse {
  public:
    // `host` and `files` must outlive the mouse. `posName` is the DOS name of the
    // saved-position file, taken as `files` takes any name: a relative one from the current
    // directory of the current drive, letter case ignored. The file is looked up at each
    // load, save and delete, so a change of directory in between counts.
    Mouse(Host& host, dos::FileSystem& files, std::string posName = "mousepos.pos");

    // Resets the driver; true when one is present.
    bool MouseReset();
    // Reset, full pointer limits, pointer shown, both held flags false.
    void MouseInit();
    // Pointer range x 0..631, y 0..341 (the screen minus 8 pixels).
    void MouseLimits();
    // Raise / lower the pointer's visibility level; nested pairs work.
    void MouseShow();
    void MouseHide();
    void MouseSetPos(int x, int y);
    // Confines the pointer to x1..x2, y1..y2 (for a drag); `MouseLimits` undoes it.
    void MouseSetWindow(int x1, int y1, int x2, int y2);
    // The display page the pointer is drawn on.
    void MouseSetPage(int page);

    // Was button b pressed since the last question? Then x, y := the position of its last
    // press, the releases counted so far are dropped, and the button counts as held when
    // it is still down now. Otherwise false, not held, x and y untouched. One input query:
    // the button state is read in the same turn as the press count.
    bool ButtonPressed(int b, int& x, int& y);
    // 1 when the left button was pressed, else 2 when the right one was, else 0; x, y as
    // `ButtonPressed` sets them. With both pressed the right press stays for the next call.
    int MouseClicked(int& x, int& y);
    // For drag loops: false with x, y := the last release position when the button was
    // released since the last question or is not held; otherwise true with x, y := the
    // pointer's position now. A counted release ends the hold, so asking again after the
    // loop ended keeps answering false.
    bool ButtonStillDown(int b, int& x, int& y);

    // Reads the saved position (the first 4 bytes). False when the file cannot be opened;
    // a file shorter than 4 bytes or a failed read throws dos::IoError (disk read error).
    bool LoadMousePos(int& x, int& y);
    // Creates or replaces the file with x and y (two signed 16-bit little-endian words).
    // The new file replaces the old one only when complete and on disk (a symbolic link
    // under the name is replaced, never followed). A file that cannot be created throws
    // dos::IoError (file access denied, or path not found when its directory is missing), a
    // failed write throws it as a disk write error; either way the old file stays as it was.
    void SaveMousePos(int x, int y);
    // Deletes the file when it exists; nothing when there is none; a file that cannot be
    // deleted throws dos::IoError (file access denied).
    void DeleteMousePos();

    bool Held(int b) const { return b >= 1 && b <= 2 && held_[b - 1]; }

  private:
    void Call(int function);
    // The name's last component, for error messages.
    std::string PosLeaf() const;

    Host& host_;
    dos::FileSystem& files_;
    std::string posName_;
    MouseRegisters regs_;
    bool held_[2] = {false, false};
};

}  // namespace input
