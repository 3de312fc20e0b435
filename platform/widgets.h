// The Qt widgets behind the windows: they paint the retained drawing and turn
// user input into messages for the window procedures.
#pragma once

#include <QCheckBox>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "platform/internal.h"

namespace pm {

// A frame or a dialog: a top-level window.
class TopLevelWidget : public QWidget {
public:
    explicit TopLevelWidget(HWND hwnd);
    HWND hwnd() const { return hwnd_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    HWND hwnd_;
};

// The client window of a frame.
class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    HWND hwnd_;
};

// Check boxes and radio buttons whose state only the window or the layer
// changes: a click reports itself, it does not flip anything on its own.
class PlainCheckBox : public QCheckBox {
public:
    PlainCheckBox(HWND hwnd, QWidget* parent) : QCheckBox(parent), hwnd_(hwnd) {}

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    HWND hwnd_;
};

class PlainRadioButton : public QRadioButton {
public:
    PlainRadioButton(HWND hwnd, QWidget* parent) : QRadioButton(parent), hwnd_(hwnd) { setAutoExclusive(false); }

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    HWND hwnd_;
};

// Keys of dialogs (Enter, Esc, Tab, the arrows), Alt+F4, and focus changes,
// seen before the widgets get them.
class InputFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// WM_CHAR parameters for a Qt key event; false when the key means nothing here.
bool KeyToChar(const QKeyEvent* event, bool release, MPARAM* mp1, MPARAM* mp2);

}  // namespace pm
