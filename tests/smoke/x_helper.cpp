// The smoke test's hands on the X display:
//   pennant-x-helper shot FILE   saves a PNG of the whole screen and fails
//                                when nothing but the background shows
//   pennant-x-helper close WID   asks window WID to close, as the close
//                                button of its title bar does (WM_DELETE_WINDOW)
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Shot(int argc, char** argv, const char* file) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "no screen\n");
        return 1;
    }
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(file), "PNG")) {
        std::fprintf(stderr, "the screen could not be saved\n");
        return 1;
    }
    QRgb background = image.pixel(0, 0);
    long differing = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != background) ++differing;
    std::printf("%s: %dx%d, %ld sampled pixels differ from the background\n", file, image.width(), image.height(),
                differing);
    return differing > 1000 ? 0 : 1;
}

int Close(const char* id) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    Window window = static_cast<Window>(std::strtoul(id, nullptr, 0));
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "shot") == 0) return Shot(argc, argv, argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(argv[2]);
    std::fprintf(stderr, "usage: pennant-x-helper shot FILE | close WINDOW-ID\n");
    return 2;
}
