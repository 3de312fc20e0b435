// The Qt widgets behind frames, clients and dialogs, and the filter that turns
// keys and focus changes into messages.
#include "platform/widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include <utility>

namespace pm {

namespace {

// Zero means that the key has no virtual key here; KeyToChar and AcceleratorFor both test for it.
// The function keys are mapped by their distance from F1, so Qt::Key_F3 gives VK_F1 + 2, and the
// VK_F constants must stay consecutive.
USHORT VirtualKey(int key) {
    switch (key) {
        case Qt::Key_Backspace: return VK_BACKSPACE;
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_Backtab: return VK_BACKTAB;
        case Qt::Key_Return: return VK_NEWLINE;
        case Qt::Key_Enter: return VK_ENTER;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CTRL;
        case Qt::Key_Alt: return VK_ALT;
        case Qt::Key_Escape: return VK_ESC;
        case Qt::Key_Space: return VK_SPACE;
        case Qt::Key_PageUp: return VK_PAGEUP;
        case Qt::Key_PageDown: return VK_PAGEDOWN;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Insert: return VK_INSERT;
        case Qt::Key_Delete: return VK_DELETE;
        default:
            if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<USHORT>(VK_F1 + (key - Qt::Key_F1));
            return 0;
    }
}

bool IsAltF4(const QKeyEvent* e) { return e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier); }

}  // namespace

// The parameters are written only when the result is true. Shift+A gives the character 'A', no
// virtual key and the flags KC_CHAR and KC_SHIFT; the space bar gives both a character and
// VK_SPACE, so both of those flags are set.
bool KeyToChar(const QKeyEvent* e, bool release, MPARAM* mp1, MPARAM* mp2) {
    USHORT vk = VirtualKey(e->key());
    USHORT ch = 0;
    QString text = e->text();
    // Only a single Latin-1 character from the space upwards counts as text. Enter, Tab and Esc
    // carry control codes as their text in Qt, and this test leaves them as virtual keys alone.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x100) ch = text[0].unicode();
    // Ctrl with a letter gives a control code as its text; the window is told the letter.
    if (!ch && (e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        ch = static_cast<USHORT>('a' + (e->key() - Qt::Key_A));
    if (!vk && !ch) return false;
    USHORT flags = 0;
    if (vk) flags |= KC_VIRTUALKEY;
    if (ch) flags |= KC_CHAR;
    if (e->modifiers() & Qt::ShiftModifier) flags |= KC_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= KC_CTRL;
    if (e->modifiers() & Qt::AltModifier) flags |= KC_ALT;
    if (release) flags |= KC_KEYUP;
    *mp1 = MPFROMSH2CH(flags, 1, 0);
    *mp2 = MPFROM2SHORT(ch, vk);
    return true;
}

// ---- Frames and dialogs ------------------------------------------------------------------

TopLevelWidget::TopLevelWidget(HWND hwnd) : QWidget(nullptr), hwnd_(hwnd) {
    setProperty("pmHwnd", static_cast<qulonglong>(hwnd));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TopLevelWidget::resizeEvent(QResizeEvent*) {
    Window* w = Find(hwnd_);
    if (!w) return;
    if (w->kind == Kind::Frame)
        LayoutFrame(w);
    else
        LayoutDialog(w);
}

void TopLevelWidget::closeEvent(QCloseEvent* event) {
    // The close button asks the window; the window decides.
    event->ignore();
    // Posted rather than sent: the procedure may destroy this very widget, and from the queue it
    // runs after Qt has left the event.
    if (Find(hwnd_)) Post(hwnd_, WM_CLOSE, nullptr, nullptr);
}

void TopLevelWidget::paintEvent(QPaintEvent* event) {
    Window* w = Find(hwnd_);
    if (!w) return;
    if (!w->ops.empty()) PaintOps(this, w, event->rect());
    // A dialog border without a title bar has no window manager to draw it.
    if ((w->frameFlags & FCF_DLGBORDER) && !(w->frameFlags & FCF_TITLEBAR)) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

bool TopLevelWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Activate records the window before it asks Qt to activate it, so the event that comes of
        // that changes nothing here. What remains is an activation from outside, such as a click
        // on the window, which this brings into the layer's own record and z-order.
        if (Find(hwnd_) && G().active != hwnd_) {
            G().active = hwnd_;
            BringToFront(hwnd_);
        }
    }
    return QWidget::event(event);
}

// ---- Clients ----------------------------------------------------------------------------

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd) {
    setProperty("pmHwnd", static_cast<qulonglong>(hwnd));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background before a paint, so the drawing has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::paintEvent(QPaintEvent* event) {
    Window* w = Find(hwnd_);
    if (!w) return;
    const auto started = std::chrono::steady_clock::now();
    PaintOps(this, w, event->rect());
    NotePaintTime(hwnd_, started);
    // Qt puts the paint on the screen as this returns; what waited for the
    // window's drawing (not a paint before its WM_PAINT) goes into the queue.
    if (w->invalid) return;
    w->shownOnScreen = true;
    // The list is emptied before its messages are posted, so each goes out once. From here on
    // WinPostMsgWhenShown sees shownOnScreen and posts directly.
    for (const QMSG& q : std::exchange(w->whenShown, {})) Post(q.hwnd, q.msg, q.mp1, q.mp2);
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
    Window* w = Find(hwnd_);
    if (!w) return;
    // The old size goes in the first parameter, the new one in the second. NextMessage hands out
    // WM_PAINT only when the queue is empty, so the window learns its new size before it is asked
    // to draw for it.
    Post(hwnd_, WM_SIZE, MPFROM2SHORT(event->oldSize().width(), event->oldSize().height()),
         MPFROM2SHORT(event->size().width(), event->size().height()));
    InvalidateClient(w, nullptr);
}

namespace {

// The accelerator of the client's frame that KEY stands for, or null.
const ACCELDEF* AcceleratorFor(HWND client, const QKeyEvent* key, HWND* frameOut) {
    Window* w = Find(client);
    Window* frame = w ? Find(w->parent) : nullptr;
    if (!frame || frame->kind != Kind::Frame || !frame->accel || !(frame->frameFlags & FCF_ACCELTABLE)) return nullptr;
    USHORT vk = VirtualKey(key->key());
    QString text = key->text();
    for (int i = 0; i < frame->accel->entryCount; ++i) {
        const ACCELDEF& a = frame->accel->entries[i];
        // The test of vk keeps a key without a virtual key from matching an entry whose key is 0.
        // The first matching entry wins, and frameOut is set only then.
        if (((a.flags & AF_VIRTUALKEY) && vk && a.key == vk) ||
            ((a.flags & AF_CHAR) && text.size() == 1 && text[0].unicode() == a.key)) {
            *frameOut = frame->hwnd;
            return &a;
        }
    }
    return nullptr;
}

}  // namespace

void ClientWidget::keyPressEvent(QKeyEvent* event) {
    HWND frame = 0;
    if (const ACCELDEF* a = AcceleratorFor(hwnd_, event, &frame)) {
        Post(frame, WM_COMMAND, MPFROMSHORT(a->cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return;
    }
    MPARAM mp1, mp2;
    if (KeyToChar(event, false, &mp1, &mp2)) Post(hwnd_, WM_CHAR, mp1, mp2);
}

void ClientWidget::keyReleaseEvent(QKeyEvent* event) {
    HWND frame = 0;
    // While a key is held Qt repeats releases as well as presses; only the real release is
    // reported. The release of an accelerator is dropped, as its press went to the frame as a
    // command.
    if (event->isAutoRepeat() || AcceleratorFor(hwnd_, event, &frame)) return;
    MPARAM mp1, mp2;
    if (KeyToChar(event, true, &mp1, &mp2)) Post(hwnd_, WM_CHAR, mp1, mp2);
}

namespace {

// A left click on a client as the window sees it: the pointer's position from
// the client's bottom-left corner.
void PostClick(HWND hwnd, const QWidget* widget, const QMouseEvent* event, ULONG msg) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    // Qt counts rows down from the top, the window up from its bottom: at a height of 100, row 0
    // becomes 99 and row 99 becomes 0.
    Post(hwnd, msg, MPFROM2SHORT(at.x(), widget->height() - 1 - at.y()), nullptr);
}

}  // namespace

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    PostClick(hwnd_, this, event, WM_BUTTON1DOWN);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) { PostClick(hwnd_, this, event, WM_BUTTON1DBLCLK); }

// ---- Keys of dialogs, focus notifications ----------------------------------------------

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    HWND h = HandleOfWidget(widget);
    Window* w = Find(h);
    if (!w) return false;
    if (type == QEvent::FocusIn) {
        if (widget->property("pmHwnd").isValid()) FocusEntered(h);
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    Window* top = TopLevelOf(h);
    if (!top) return false;
    if (IsAltF4(key)) {
        if (type == QEvent::KeyPress) Post(top->hwnd, WM_CLOSE, nullptr, nullptr);
        return true;
    }
    // Keys of a frame go on to the client widget, which looks for accelerators itself.
    if (top->kind != Kind::Dialog) return false;
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        if (type == QEvent::KeyPress)
            Post(top->hwnd, WM_HELP, MPFROMSHORT(w->id), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
        return true;
    }
    bool isEntry = w->kind == Kind::Entry;
    bool isList = w->kind == Kind::ListBox;
    bool dialogKey = false;
    // Decides which keys a control leaves to its dialog. A list keeps all four arrows, an entry
    // field keeps only Left and Right for its cursor, and other controls keep none, so Up in an
    // entry field goes to the dialog.
    switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape: dialogKey = true; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (isList) {
                if (type == QEvent::KeyPress) Post(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, LN_ENTER), MPFROMHWND(h));
                return true;
            }
            dialogKey = true;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down: dialogKey = !isList; break;
        case Qt::Key_Left:
        case Qt::Key_Right: dialogKey = !isList && !isEntry; break;
        default: break;
    }
    if (!dialogKey) return false;
    // The release is swallowed too but not reported, so the control does not see a release whose
    // press it never got.
    if (type == QEvent::KeyPress) {
        MPARAM mp1, mp2;
        if (KeyToChar(key, false, &mp1, &mp2)) Post(top->hwnd, WM_CHAR, mp1, mp2);
    }
    return true;
}

}  // namespace pm
