// The least a Qt 6 Widgets program does to put one titled window on the
// screen: the floor that Pennant's start-up time and memory are measured
// against.
//
//   bare_qt_window                 shows the window until it is closed or killed
//   bare_qt_window --first-paint   prints the microseconds from entering main()
//                                  to the end of the first paint, then quits
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Paints its background and a line of text, as a main window's status line
// would, and says when it first did.
class BareWindow : public QWidget {
public:
    explicit BareWindow(Clock::time_point started, bool quitAfterFirstPaint)
        : started_(started), quitAfterFirstPaint_(quitAfterFirstPaint) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Bare Qt window"));
        if (painted_ || !quitAfterFirstPaint_) return;
        painted_ = true;
        // Report once the event loop has nothing left of the first paint.
        QTimer::singleShot(0, this, [this] {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_).count();
            std::printf("%lld\n", static_cast<long long>(us));
            std::fflush(stdout);
            QApplication::quit();
        });
    }

private:
    Clock::time_point started_;
    bool quitAfterFirstPaint_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    const bool firstPaint = argc > 1 && std::strcmp(argv[1], "--first-paint") == 0;
    QApplication app(argc, argv);
    BareWindow window(started, firstPaint);
    window.setWindowTitle(QStringLiteral("Bare Qt - window"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
