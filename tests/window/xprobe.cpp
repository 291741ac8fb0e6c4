// xprobe: a small X client that does to a window what a user and a window manager do, and
// reads the screen back, for the window tests and the window benchmarks.
//
//   xprobe close WINDOW                 the close request a window manager's close button
//                                       sends (WM_DELETE_WINDOW); fails when the window
//                                       does not take part in that protocol
//   xprobe shot FILE.png                the whole screen (the root window) as a PNG
//   xprobe first-frame NAME FILE.png    waits (10 s at most) for a window named NAME to be
//                                       mapped, then prints how long its place on the
//                                       screen stays one plain colour and writes the
//                                       first picture with anything on it
//   xprobe stream WINDOW X1 X2 Y RATE SECONDS [drag]
//                                       pointer motion back and forth between window
//                                       positions (X1, Y) and (X2, Y), RATE events a second,
//                                       with the left button held throughout for "drag";
//                                       prints the events sent
//   xprobe latency WINDOW X1 X2 Y RATE SECONDS [drag]
//                                       the same motion while watching the rows of the
//                                       window around Y: for every change of the screen
//                                       there, the time since the motion event whose
//                                       position the drawn pointer shows; prints the median
//                                       and the 90th percentile of those times
//   xprobe single WINDOW X1 X2 Y COUNT [drag]
//                                       COUNT motions 40 ms apart, each one pixel on; the
//                                       time from each to the first change of those rows
//
// Positions are window pixels. Motion goes through the XTest extension, as a pointing
// device's does.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "xprobe: %s\n", message.c_str());
    std::exit(1);
}

long Number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 0);
    if (!*text || *end) Die(std::string("not a number: ") + text);
    return value;
}

struct Rgb {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;  // 3 bytes a pixel, rows top to bottom

    const unsigned char* At(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    }
};

Rgb Grab(Display* d, Window w, int x, int y, int width, int height) {
    XImage* image = XGetImage(d, w, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) Die("cannot read the screen");
    Rgb out;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                        image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                        image->byte_order == LSBFirst;
    for (int row = 0; row < height; ++row) {
        unsigned char* o = &out.pixels[static_cast<std::size_t>(row) * width * 3];
        const auto* in = reinterpret_cast<const unsigned char*>(image->data) +
                         static_cast<std::ptrdiff_t>(row) * image->bytes_per_line;
        for (int col = 0; col < width; ++col, o += 3) {
            if (direct) {
                o[0] = in[col * 4 + 2];
                o[1] = in[col * 4 + 1];
                o[2] = in[col * 4];
                continue;
            }
            const unsigned long p = XGetPixel(image, col, row);
            o[0] = static_cast<unsigned char>((p & image->red_mask) >> 16);
            o[1] = static_cast<unsigned char>((p & image->green_mask) >> 8);
            o[2] = static_cast<unsigned char>(p & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return out;
}

void WritePng(const std::string& file, const Rgb& image) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) Die("cannot write " + file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) Die("cannot write " + file);
    png_init_io(png, f);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.At(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0) Die("cannot write " + file);
}

struct Geometry {
    int x = 0, y = 0;  // on the root window
    int width = 0, height = 0;
};

Geometry WindowGeometry(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) Die("no such window");
    Geometry g;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &g.x, &g.y, &child);
    g.width = a.width;
    g.height = a.height;
    return g;
}

int Close(Display* d, Window w) {
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Atom* list = nullptr;
    int count = 0;
    bool takesPart = false;
    if (XGetWMProtocols(d, w, &list, &count)) {
        takesPart = std::find(list, list + count, deleteWindow) != list + count;
        XFree(list);
    }
    if (!takesPart) Die("the window does not take WM_DELETE_WINDOW");
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XSync(d, False);
    return 0;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool Named(Display* d, Window w, const std::string& name) {
    char* n = nullptr;
    if (!XFetchName(d, w, &n) || !n) return false;
    const bool same = name == n;
    XFree(n);
    return same;
}

// Rows of the screen read again and again through shared memory, cheaply enough to poll.
class Strip {
  public:
    Strip(Display* d, const Geometry& g, int top, int height)
        : d_(d), x_(g.x), y_(g.y + top), width_(g.width), height_(height) {
        if (!XShmQueryExtension(d)) Die("no MIT-SHM extension");
        const int screen = DefaultScreen(d);
        image_ =
            XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, nullptr,
                            &info_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
        if (!image_ || image_->bits_per_pixel != 32) Die("needs a 24-bit screen");
        info_.shmid =
            shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_,
                   IPC_CREAT | 0600);
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        XShmAttach(d, &info_);
        XSync(d, False);
        shmctl(info_.shmid, IPC_RMID, nullptr);
        last_.resize(static_cast<std::size_t>(image_->bytes_per_line) * height_);
    }
    ~Strip() {
        XShmDetach(d_, &info_);
        XDestroyImage(image_);
        shmdt(info_.shmaddr);
    }
    // Reads the rows; true when they differ from the last reading.
    bool Changed() {
        XShmGetImage(d_, DefaultRootWindow(d_), image_, x_, y_, AllPlanes);
        if (std::memcmp(last_.data(), image_->data, last_.size()) == 0) return false;
        std::memcpy(last_.data(), image_->data, last_.size());
        return true;
    }
    // 'o' white, '#' black, '.' anything else, at window pixel (x, row).
    char At(int x, int row) const {
        std::uint32_t p;
        std::memcpy(
            &p, last_.data() + static_cast<std::ptrdiff_t>(row) * image_->bytes_per_line + x * 4,
            4);
        p &= 0xFFFFFF;
        return p == 0 ? '#' : p == 0xFFFFFF ? 'o' : '.';
    }
    // True when the last reading is one colour throughout: nothing drawn.
    bool Plain() const {
        std::uint32_t first;
        std::memcpy(&first, last_.data(), 4);
        for (int row = 0; row < height_; ++row)
            for (int x = 0; x < width_; ++x) {
                std::uint32_t p;
                std::memcpy(&p,
                            last_.data() +
                                static_cast<std::ptrdiff_t>(row) * image_->bytes_per_line + x * 4,
                            4);
                if ((p & 0xFFFFFF) != (first & 0xFFFFFF)) return false;
            }
        return true;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    Display* d_;
    int x_, y_, width_, height_;
    XShmSegmentInfo info_{};
    XImage* image_ = nullptr;
    std::vector<char> last_;
};

// The pointer image (frame.cpp): '#' black, 'o' white.
constexpr const char* kPointer[] = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......", "#oooo#......",
    "#ooooo#.....", "#oooooo#....", "#ooooooo#...", "#oooooooo#..", "#ooooo#####.",
};
constexpr int kPointerRows = sizeof kPointer / sizeof kPointer[0];

// The screen pixel column of the drawn pointer's hot spot in the strip (`scale` window
// pixels a screen pixel, from the window's left edge), or -1 when it is not there.
int PointerColumn(const Strip& strip, int scale) {
    const int columns = strip.Width() / scale;
    const int rows = strip.Height() / scale;
    const auto colour = [&](int sx, int sy) {
        return strip.At(sx * scale + scale / 2, sy * scale + scale / 2);
    };
    for (int sy = 0; sy + kPointerRows <= rows; ++sy)
        for (int sx = 0; sx + 12 <= columns; ++sx) {
            bool match = true;
            for (int r = 0; r < kPointerRows && match; ++r)
                for (int c = 0; c < 12 && match; ++c)
                    if (kPointer[r][c] != '.' && colour(sx + c, sy + r) != kPointer[r][c])
                        match = false;
            if (match) return sx;
        }
    return -1;
}

int FirstFrame(Display* d, const std::string& name, const std::string& file) {
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify || !Named(d, e.xmap.window, name)) continue;
            // From the moment the window is on the screen until it shows anything.
            const auto mapped = Clock::now();
            const Geometry g = WindowGeometry(d, e.xmap.window);
            Strip all(d, g, 0, g.height);
            for (;;) {
                all.Changed();
                const auto seen = Clock::now();
                if (!all.Plain() || seen - mapped > 5s) {
                    WritePng(file, Grab(d, root, g.x, g.y, g.width, g.height));
                    std::printf("blank for %.2f ms after the map\n", Ms(seen - mapped));
                    return 0;
                }
            }
        }
        std::this_thread::sleep_for(200us);
    }
    Die("no window named " + name + " was mapped");
}

struct Motion {
    Display* d;
    Geometry g;
    int x1, x2, y;
    bool drag;

    int scale = 1;

    // The window x of motion number i: back and forth one screen pixel at a time.
    int X(int i) const {
        const int span = std::abs(x2 - x1) / scale;
        if (span == 0) return x1;
        const int k = i % (2 * span);
        const int offset = (k < span ? k : 2 * span - k) * scale;
        return x1 < x2 ? x1 + offset : x1 - offset;
    }
    void MoveTo(int wx) {
        XTestFakeMotionEvent(d, DefaultScreen(d), g.x + wx, g.y + y, CurrentTime);
        XFlush(d);
    }
    void Begin() {
        MoveTo(X(0));
        XSync(d, False);
        if (drag) {
            std::this_thread::sleep_for(50ms);
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XSync(d, False);
            std::this_thread::sleep_for(300ms);
        }
    }
    // A drag ends where it began, so the next one finds the bar's end there again.
    void End() {
        if (drag) {
            MoveTo(x1);
            std::this_thread::sleep_for(100ms);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
        }
        XSync(d, False);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

int Stream(Motion& m, double rate, double seconds, bool watch) {
    const int scale = m.scale;
    // From 4 screen rows above the motion's row to 20 below: the pointer hangs below its
    // hot spot.
    const int top = std::max(0, m.y - 4 * scale);
    Strip strip(m.d, m.g, top, std::min(m.g.height - top, 24 * scale));
    m.Begin();
    strip.Changed();
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto start = Clock::now();
    const auto end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<Clock::time_point> sent;
    std::vector<double> latencies;
    int lastColumn = -2;
    auto next = start;
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            m.MoveTo(m.X(static_cast<int>(sent.size())));
            sent.push_back(Clock::now());
            next += period;
            continue;
        }
        if (!watch) {
            std::this_thread::sleep_until(next);
            continue;
        }
        if (strip.Changed()) {
            const auto seen = Clock::now();
            const int column = PointerColumn(strip, scale);
            if (column >= 0 && column != lastColumn) {
                // The newest motion sent whose position is that screen column.
                for (std::size_t i = sent.size(); i-- > 0;) {
                    if (m.X(static_cast<int>(i)) / scale == column) {
                        latencies.push_back(Ms(seen - sent[i]));
                        break;
                    }
                }
            }
            lastColumn = column;
        }
        std::this_thread::sleep_for(100us);
    }
    m.End();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("events %zu rate %.0f/s", sent.size(), static_cast<double>(sent.size()) / took);
    if (watch)
        std::printf(" frames %zu median %.2f ms p90 %.2f ms", latencies.size(),
                    Percentile(latencies, 0.5), Percentile(latencies, 0.9));
    std::printf("\n");
    return 0;
}

int Single(Motion& m, int count) {
    const int scale = m.scale;
    const int top = std::max(0, m.y - 4 * scale);
    Strip strip(m.d, m.g, top, std::min(m.g.height - top, 24 * scale));
    m.Begin();
    std::vector<double> latencies;
    for (int i = 1; i <= count; ++i) {
        std::this_thread::sleep_for(40ms);
        strip.Changed();
        const auto t0 = Clock::now();
        m.MoveTo(m.X(i));
        for (;;) {
            const bool changed = strip.Changed();
            const auto seen = Clock::now();
            if (changed) {
                latencies.push_back(Ms(seen - t0));
                break;
            }
            if (seen - t0 > 500ms) break;
            std::this_thread::sleep_for(50us);
        }
    }
    m.End();
    std::printf("moves %d shown %zu median %.2f ms p90 %.2f ms\n", count, latencies.size(),
                Percentile(latencies, 0.5), Percentile(latencies, 0.9));
    return 0;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: xprobe close WINDOW | shot FILE.png | first-frame NAME FILE.png |\n"
                 "       stream|latency WINDOW X1 X2 Y RATE SECONDS [drag] |\n"
                 "       single WINDOW X1 X2 Y COUNT [drag]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Usage();
    const std::string command = argv[1];
    Display* d = XOpenDisplay(nullptr);
    if (!d) Die("cannot open the display");
    if (command == "close" && argc == 3) return Close(d, static_cast<Window>(Number(argv[2])));
    if (command == "shot" && argc == 3) {
        const Window root = DefaultRootWindow(d);
        const Geometry g = WindowGeometry(d, root);
        WritePng(argv[2], Grab(d, root, 0, 0, g.width, g.height));
        return 0;
    }
    if (command == "first-frame" && argc == 4) return FirstFrame(d, argv[2], argv[3]);
    const bool motion = command == "stream" || command == "latency" || command == "single";
    const int fixed = command == "single" ? 7 : 8;
    if (!motion || argc < fixed || argc > fixed + 1) Usage();
    const bool drag = argc == fixed + 1 && std::string(argv[fixed]) == "drag";
    if (argc == fixed + 1 && !drag) Usage();
    int event, error, major, minor;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) Die("no XTest extension");
    const Window w = static_cast<Window>(Number(argv[2]));
    Motion m{d,
             WindowGeometry(d, w),
             static_cast<int>(Number(argv[3])),
             static_cast<int>(Number(argv[4])),
             static_cast<int>(Number(argv[5])),
             drag};
    m.scale = std::max(1, m.g.width / 640);
    if (command == "single") return Single(m, static_cast<int>(Number(argv[6])));
    return Stream(m, std::stod(argv[6]), std::stod(argv[7]), command == "latency");
}
