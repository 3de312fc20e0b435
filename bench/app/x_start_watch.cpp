// Start-up time to a mapped, titled window and to its first paint, taken
// from the X server's own events rather than by polling:
//
//   x_start_watch PREFIX SETTLE_MS PROGRAM [ARG...]
//
// Connects to the display, watches the root window for new top-level
// windows, starts PROGRAM and prints "MICROSECONDS PEAK_KIB PAINTED": the
// time from starting it to the first moment one of its top-level windows is
// mapped and its name begins with PREFIX, the program's peak resident memory
// (VmHWM) SETTLE_MS later, and the time to the first drawing put into that
// window (the X server's damage report of it; -1 when the server has no
// damage extension or nothing was drawn within SETTLE_MS). Then it ends the
// program with SIGTERM. Exit status 1 when the program ends first or no such
// window shows within 30 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Display* display = nullptr;
Atom netWmName = None;
Atom utf8String = None;

// A window may be gone by the time it is asked about.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::string WindowName(Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8String, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (name.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain) {
            name = plain;
            XFree(plain);
        }
    }
    return name;
}

// The damage extension's three calls, taken from its library at run time:
// the machine has the library but not always its development headers, and
// the benchmark needs nothing else of it.
struct DamageCalls {
    using QueryExtension = Bool (*)(Display*, int*, int*);
    using Create = XID (*)(Display*, Drawable, int);
    QueryExtension queryExtension = nullptr;
    Create create = nullptr;
    int eventBase = -1;  // the damage report's event type
};

// The level at which every drawing into the window is reported on its own.
constexpr int kReportRawRectangles = 0;

DamageCalls LoadDamage() {
    DamageCalls calls;
    void* library = dlopen("libXdamage.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return calls;
    calls.queryExtension = reinterpret_cast<DamageCalls::QueryExtension>(dlsym(library, "XDamageQueryExtension"));
    calls.create = reinterpret_cast<DamageCalls::Create>(dlsym(library, "XDamageCreate"));
    int errorBase = 0;
    if (calls.queryExtension == nullptr || calls.create == nullptr ||
        !calls.queryExtension(display, &calls.eventBase, &errorBase))
        calls.eventBase = -1;
    return calls;
}

bool IsMapped(Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

long PeakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

// When each window was first drawn into, in microseconds from the start:
// a paint comes after the map, but its report may be read before the
// window's name is.
struct FirstDrawings {
    int damageEvent = -1;  // the damage report's event type, -1 without the extension
    Clock::time_point started;
    std::map<Window, long long> at;

    // True when EVENT is a damage report (kept when it is its window's first).
    bool Note(const XEvent& event) {
        if (damageEvent < 0 || event.type != damageEvent) return false;
        // A damage report starts as every event does; its drawable is the window.
        at.emplace(event.xany.window,
                   std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count());
        return true;
    }
};

// Reads the server's events for SETTLE_MS more; the microseconds from the
// start to the first drawing into WINDOW, or -1 when none was reported.
long long FirstPaint(Window window, FirstDrawings* drawings, int settleMs) {
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(settleMs);
    const int fd = ConnectionNumber(display);
    while (Clock::now() < until) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            drawings->Note(event);
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 1000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    const auto found = drawings->at.find(window);
    return found == drawings->at.end() ? -1 : found->second;
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: x_start_watch PREFIX SETTLE_MS PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string prefix = argv[1];
    const int settleMs = std::atoi(argv[2]);  // NOLINT(cert-err34-c): the benchmark's own argument
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_start_watch: no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    const DamageCalls damage = LoadDamage();
    XSync(display, False);

    const Clock::time_point started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }

    std::set<Window> windows;  // top-level windows of the program, watched for their name
    auto matches = [&](Window window) { return IsMapped(window) && WindowName(window).rfind(prefix, 0) == 0; };
    auto since = [&] { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count(); };
    FirstDrawings drawings{damage.eventBase, started, {}};
    const int fd = ConnectionNumber(display);
    while (true) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            Window window = None;
            if (drawings.Note(event)) continue;
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                window = event.xcreatewindow.window;
                windows.insert(window);
                XSelectInput(display, window, PropertyChangeMask);
                if (damage.eventBase >= 0) damage.create(display, window, kReportRawRectangles);
            } else if (event.type == MapNotify && windows.contains(event.xmap.window)) {
                window = event.xmap.window;
            } else if (event.type == PropertyNotify &&
                       (event.xproperty.atom == netWmName || event.xproperty.atom == XA_WM_NAME)) {
                window = event.xproperty.window;
            }
            if (window != None && matches(window)) {
                const long long us = since();
                const long long painted = FirstPaint(window, &drawings, settleMs);
                const long peak = PeakKib(pid);
                End(pid);
                std::printf("%lld %ld %lld\n", us, peak, painted);
                return 0;
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "x_start_watch: %s ended before a window named \"%s...\" showed\n", argv[3],
                         prefix.c_str());
            return 1;
        }
        if (Clock::now() - started > std::chrono::seconds(30)) {
            std::fprintf(stderr, "x_start_watch: no window named \"%s...\" within 30 s\n", prefix.c_str());
            End(pid);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 5000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
}
