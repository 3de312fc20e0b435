// The least a Qt 6 Widgets program does to put one titled window on the
// screen: the floor that Pennant's start-up time and memory are measured
// against.
//
//   bare_qt_window                 shows the window until it is closed or killed
//   bare_qt_window --first-paint   prints the microseconds from entering main()
//                                  to the end of the first paint, then quits
//   bare_qt_window --dialog N      after the first paint, opens a plain dialog
//                                  (eight labelled entry fields, three buttons)
//                                  N times, each made, shown and painted, then
//                                  closed; prints the median microseconds of
//                                  one opening: the floor of opening a window
//   bare_qt_window --lines N       after the first paint, repaints a window of N
//                                  lines of 110 fixed-pitch characters 41 times;
//                                  prints the median microseconds of one
//                                  repaint: the floor of painting a page of text
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// A dialog as small as an activity window: labelled fields and buttons.
class PlainDialog : public QDialog {
public:
    PlainDialog() {
        auto* form = new QFormLayout(this);
        for (int i = 1; i <= 8; ++i) form->addRow(QStringLiteral("Field %1:").arg(i), new QLineEdit(this));
        auto* buttons = new QHBoxLayout;
        for (const char* text : {"Enter", "Cancel", "Help"}) buttons->addWidget(new QPushButton(text, this));
        form->addRow(buttons);
        setWindowTitle(QStringLiteral("Plain dialog"));
    }
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* event) override {
        QDialog::paintEvent(event);
        painted = true;
    }
};

// Microseconds to make, show and paint one dialog, until Qt has nothing of it left to do.
long long OpenOneDialog() {
    const Clock::time_point begun = Clock::now();
    auto* dialog = new PlainDialog;
    dialog->show();
    while (!dialog->painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count();
    delete dialog;
    QCoreApplication::processEvents();
    return us;
}

void TimeDialogs(int runs) {
    OpenOneDialog();  // the first one pays for loading what every later one finds ready
    std::vector<long long> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) times.push_back(OpenOneDialog());
    std::sort(times.begin(), times.end());
    std::printf("%lld\n", times[times.size() / 2]);
    std::fflush(stdout);
}

// A page of fixed-pitch text lines, painted as a register page is.
class LinesWindow : public QWidget {
public:
    explicit LinesWindow(int lines) : lines_(lines) {
        setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        resize(900, lines * 15 + 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        for (int i = 0; i < lines_; ++i) {
            const QString text = QStringLiteral(
                                     "%1   01/%2/26 Payee number %3            memo of the item %4"
                                     "        U        12.34                    %5")
                                     .arg(100 + i, 4, 10, QLatin1Char('0'))
                                     .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(i, 4)
                                     .arg(i, 4)
                                     .arg(1000.0 - i * 12.34, 11, 'f', 2);
            painter.drawText(4, 14 + i * 15, text);
        }
        painted = true;
    }

public:
    bool painted = false;

private:
    int lines_;
};

void TimeLinePaints(int lines) {
    LinesWindow window(lines);
    window.show();
    while (!window.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    std::vector<long long> times;
    for (int i = 0; i < 41; ++i) {
        const Clock::time_point begun = Clock::now();
        window.repaint();
        QCoreApplication::processEvents();
        times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%lld\n", times[times.size() / 2]);
    std::fflush(stdout);
}

// The count an argument gives, at least 1; text that holds no number counts as 0, so 1.
int CountArgument(const char* text) {
    char* end = nullptr;
    const long count = std::strtol(text, &end, 10);
    return end == text ? 1 : static_cast<int>(std::max(1L, count));
}

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    const bool firstPaint = argc > 1 && std::strcmp(argv[1], "--first-paint") == 0;
    const int dialogs = argc > 2 && std::strcmp(argv[1], "--dialog") == 0 ? CountArgument(argv[2]) : 0;
    const int lines = argc > 2 && std::strcmp(argv[1], "--lines") == 0 ? CountArgument(argv[2]) : 0;
    QApplication app(argc, argv);
    BareWindow window(started, firstPaint);
    window.setWindowTitle(QStringLiteral("Bare Qt - window"));
    window.resize(640, 480);
    window.show();
    if (dialogs > 0) {
        QTimer::singleShot(0, &window, [dialogs] {
            TimeDialogs(dialogs);
            QApplication::quit();
        });
    }
    if (lines > 0) {
        QTimer::singleShot(0, &window, [lines] {
            TimeLinePaints(lines);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
