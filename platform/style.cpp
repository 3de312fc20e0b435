// The look of every window: Qt's Fusion style, except that
// - the icon of a menu bar's extension button (shown only when the bar's items
//   do not fit) is read from its image files when it is first drawn, not when
//   each menu bar is made; reading them took a millisecond of every window
//   with a menu;
// - an entry field is a plain rectangle with a one-pixel border (the
//   highlight colour while it has the focus), drawn as four bands:
//   Fusion's rounded, antialiased frame was a third of the time of opening a
//   window of many fields.
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/internal.h"

namespace pm {

namespace {

class DeferredIcon final : public QIconEngine {
public:
    DeferredIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    bool isNull() override { return Real().isNull(); }
    QString key() const override { return QStringLiteral("pm-deferred"); }
    QIconEngine* clone() const override { return new DeferredIcon(style_, which_); }

private:
    const QIcon& Real() {
        if (!made_ && style_) {
            real_ = style_->standardIcon(which_);
            made_ = true;
        }
        return real_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool made_ = false;
    QIcon real_;
};

class PlatformStyle final : public QProxyStyle {
public:
    PlatformStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new DeferredIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelLineEdit || element == PE_FrameLineEdit) {
            DrawEntryField(element, *option, painter);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void DrawEntryField(PrimitiveElement element, const QStyleOption& option, QPainter* painter) {
        const QRect& r = option.rect;
        if (element == PE_PanelLineEdit) {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
                frame && frame->lineWidth <= 0) {
                painter->fillRect(r, option.palette.base());
                return;
            }
            painter->fillRect(r.adjusted(1, 1, -1, -1), option.palette.base());
        }
        const bool focus = option.state & State_HasFocus;
        const QColor border = focus ? option.palette.highlight().color() : option.palette.window().color().darker(150);
        // Four one-pixel bands: the cheapest way a raster painter has to a frame.
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), border);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), border);
        painter->fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), border);
        painter->fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), border);
    }
};

}  // namespace

QStyle* MakeStyle() { return new PlatformStyle; }

}  // namespace pm
