// Presentation spaces and the retained drawing of a window: fills and text
// runs that the window's widget paints, fonts, colours, painting and
// scrolling a window's contents.
//
// A text run counts as covered when a later fill takes in its core (a point
// a little above its baseline) over any part of its width; covered runs are
// dropped, so the list holds what the window shows.
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/internal.h"

namespace pm {

namespace {

struct FaceInfo {
    const char* face;
    FontSize size;
};

// The fixed-pitch faces the font calls report, each drawn in cells of its
// width with the fixed-pitch font of the system.
const FaceInfo kCourier[] = {
    {"Courier", {8, 13, 12}},
    {"Courier", {8, 10, 11}},
    {"Courier", {9, 16, 14}},
    {"Courier", {12, 20, 18}},
};

LONG Ascent(const FontSize& f) {
    static std::vector<std::pair<FontSize, LONG>> cache;
    for (auto& [size, ascent] : cache)
        if (size == f) return ascent;
    LONG ascent = QFontMetrics(QtFontFor(f)).ascent();
    cache.emplace_back(f, ascent);
    return ascent;
}

LONG CorePoint(const DrawOp& t) { return t.pos.y + std::max<LONG>(1, Ascent(t.font) / 3); }

LONG TextRight(const DrawOp& t) {
    LONG right = t.pos.x + t.font.width * static_cast<LONG>(t.text.size());
    if (t.clipped) right = std::min(right, t.rect.xRight);
    return right;
}

LONG TextLeft(const DrawOp& t) { return t.clipped ? std::max(t.pos.x, t.rect.xLeft) : t.pos.x; }

bool Covers(const RECTL& fill, const DrawOp& t) {
    LONG core = CorePoint(t);
    LONG left = TextLeft(t), right = std::max(TextRight(t), left + 1);
    return left < fill.xRight && right > fill.xLeft && core >= fill.yBottom && core < fill.yTop;
}

bool Contains(const RECTL& outer, const RECTL& inner) {
    return inner.xLeft >= outer.xLeft && inner.xRight <= outer.xRight && inner.yBottom >= outer.yBottom &&
           inner.yTop <= outer.yTop;
}

bool Intersect(RECTL* r, const RECTL& with) {
    r->xLeft = std::max(r->xLeft, with.xLeft);
    r->yBottom = std::max(r->yBottom, with.yBottom);
    r->xRight = std::min(r->xRight, with.xRight);
    r->yTop = std::min(r->yTop, with.yTop);
    return r->xLeft < r->xRight && r->yBottom < r->yTop;
}

bool PointIn(const RECTL& r, LONG x, LONG y) { return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop; }

Window* Target(HWND hwnd) {
    Window* w = Find(hwnd);
    if (w && w->kind == Kind::Frame) w = Find(w->client);
    return w;
}

PresSpace* Space(HPS ps) {
    auto it = G().spaces.find(ps);
    return it == G().spaces.end() ? nullptr : &it->second;
}

FontSize CurrentFont(const PresSpace& s) {
    auto it = s.fonts.find(s.charSet);
    return it == s.fonts.end() ? DefaultFont() : it->second;
}

// The clock of the frames in which drawing outside WM_PAINT reaches the
// screen; invalid until the first.
QElapsedTimer& FrameClock() {
    static QElapsedTimer clock;
    return clock;
}

constexpr qint64 kFrameMs = 16;
// Drawings shown at once within a frame: a progress line drawn just after
// the window was wiped, before long silent work, shows with it; what a
// burst draws beyond them waits for the frame's end.
constexpr int kAtOncePerFrame = 4;
int shownThisFrame = 0;

// Marks AREA of W (widget pixels) as drawn but not yet on the screen.
void Unshown(Window* w, const QRect& area) {
    if (w->unshown.isEmpty()) G().unshown.push_back(w->hwnd);
    w->unshown |= area;
}

void Show(Window* w, PresSpace* s, const RECTL& area) {
    if (!w->widget) return;
    QRect r = ToQtRect(area, w->widget->height()).adjusted(-2, -2, 2, 2);
    if (s->fromBeginPaint) {
        w->widget->update(r);
        return;
    }
    // Drawing outside WM_PAINT shows at once, also during long work; a
    // burst of drawings (a page of rows, a counter per record) shows once a
    // frame rather than once a drawing. Until then the area waits in the
    // window's unshown area (the wait for input paints what is left).
    Unshown(w, r);
    ShowDrawingIfDue();
}

void AddFill(Window* w, RECTL rect, LONG color) {
    auto& ops = w->ops;
    ops.erase(std::remove_if(ops.begin(), ops.end(),
                             [&](const DrawOp& op) { return op.isFill ? Contains(rect, op.rect) : Covers(rect, op); }),
              ops.end());
    DrawOp op;
    op.isFill = true;
    op.rect = rect;
    op.color = color;
    ops.push_back(op);
}

bool Fill(PresSpace* s, RECTL rect, LONG color) {
    Window* w = Target(s->hwnd);
    if (!w) return false;
    if (s->clip && !Intersect(&rect, s->clipRect)) return true;
    if (rect.xLeft >= rect.xRight || rect.yBottom >= rect.yTop) return true;
    AddFill(w, rect, color);
    Show(w, s, rect);
    return true;
}

bool Text(PresSpace* s, POINTL pos, const RECTL* clip, std::string text) {
    Window* w = Target(s->hwnd);
    if (!w) return false;
    DrawOp op;
    op.pos = pos;
    op.text = std::move(text);
    op.color = s->color;
    op.font = CurrentFont(*s);
    if (clip) {
        op.clipped = true;
        op.rect = *clip;
    }
    if (s->clip) {
        if (!PointIn(s->clipRect, op.pos.x, CorePoint(op))) return true;
        if (op.clipped) {
            if (!Intersect(&op.rect, s->clipRect)) return true;
        } else {
            op.clipped = true;
            op.rect = s->clipRect;
        }
    }
    if (Inspector* i = G().inspector) i->Drawn(w->hwnd, op.pos.x, op.pos.y, op.color, op.text);
    RECTL area{op.pos.x, op.pos.y - op.font.height, TextRight(op) + op.font.width, op.pos.y + 2 * op.font.height};
    w->ops.push_back(std::move(op));
    Show(w, s, area);
    return true;
}

void FillMetrics(FONTMETRICS* m, const char* face, const FontSize& f, LONG match) {
    std::memset(m, 0, sizeof *m);
    std::strncpy(m->szFamilyname, face, FACESIZE - 1);
    std::strncpy(m->szFacename, face, FACESIZE - 1);
    QFontMetrics qm(QtFontFor(f));
    m->usCodePage = 850;
    m->lEmHeight = f.pixelSize;
    m->lXHeight = qm.xHeight();
    m->lMaxAscender = qm.ascent();
    m->lMaxDescender = qm.descent();
    m->lLowerCaseAscent = qm.ascent();
    m->lLowerCaseDescent = qm.descent();
    m->lInternalLeading = std::max(0, qm.height() - f.pixelSize);
    m->lAveCharWidth = f.width;
    m->lMaxCharInc = f.width;
    m->lEmInc = f.width;
    m->lMaxBaselineExt = f.height;
    m->usWeightClass = 5;
    m->usWidthClass = 5;
    m->sXDeviceRes = 96;
    m->sYDeviceRes = 96;
    m->sFirstChar = 32;
    m->sLastChar = 255;
    m->sDefaultChar = 31;
    m->sBreakChar = 32;
    m->sNominalPointSize = static_cast<SHORT>(f.height * 10);
    m->sMinimumPointSize = m->sNominalPointSize;
    m->sMaximumPointSize = m->sNominalPointSize;
    m->fsType = FM_TYPE_FIXED;
    m->lUnderscoreSize = 1;
    m->lUnderscorePosition = 2;
    m->lStrikeoutSize = 1;
    m->lStrikeoutPosition = qm.xHeight() / 2;
    m->lMatch = match;
}

}  // namespace

FontSize DefaultFont() { return FontSize{8, 15, 13}; }

QFont QtFontFor(const FontSize& size) {
    static std::vector<std::pair<FontSize, QFont>> cache;
    for (auto& [s, f] : cache)
        if (s == size) return f;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPixelSize(size.pixelSize);
    f.setKerning(false);
    qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('M'));
    if (advance > 0) f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * size.width / advance)), 50, 200));
    cache.emplace_back(size, f);
    return f;
}

QColor ColorOf(LONG color, bool background) {
    switch (color) {
        case CLR_DEFAULT: return background ? QColor(Qt::white) : QColor(Qt::black);
        case CLR_WHITE: return Qt::white;
        case CLR_BLACK: return Qt::black;
        case CLR_BACKGROUND: return Qt::white;
        case CLR_BLUE: return QColor(0, 0, 255);
        case CLR_RED: return QColor(255, 0, 0);
        case CLR_PINK: return QColor(255, 0, 255);
        case CLR_GREEN: return QColor(0, 255, 0);
        case CLR_CYAN: return QColor(0, 255, 255);
        case CLR_YELLOW: return QColor(255, 255, 0);
        case CLR_NEUTRAL: return Qt::black;
        case CLR_DARKGRAY: return QColor(128, 128, 128);
        case CLR_DARKBLUE: return QColor(0, 0, 128);
        case CLR_DARKRED: return QColor(128, 0, 0);
        case CLR_DARKPINK: return QColor(128, 0, 128);
        case CLR_DARKGREEN: return QColor(0, 128, 0);
        case CLR_DARKCYAN: return QColor(0, 128, 128);
        case CLR_BROWN: return QColor(128, 128, 0);
        case CLR_PALEGRAY: return QColor(204, 204, 204);
        case SYSCLR_WINDOW: return Qt::white;
        default: return background ? QColor(Qt::white) : QColor(Qt::black);
    }
}

QRect ToQtRect(const RECTL& r, int height) {
    return QRect(r.xLeft, height - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
}

namespace {

// Where a text run can put ink, in widget pixels: a character's width either
// side of its cells, two lines above its baseline and one below; no further
// than its clip rectangle.
QRect TextBounds(const DrawOp& op, int height) {
    const LONG cells = op.font.width * static_cast<LONG>(op.text.size());
    const int baseline = height - static_cast<int>(op.pos.y);
    QRect r(static_cast<int>(op.pos.x - op.font.width), baseline - static_cast<int>(2 * op.font.height),
            static_cast<int>(cells + 2 * op.font.width), static_cast<int>(3 * op.font.height));
    if (op.clipped) r &= ToQtRect(op.rect, height);
    return r;
}

// The glyphs of LINE (one line of a layout) with their baseline at 0.
std::vector<QGlyphRun> BaselineRuns(const QTextLine& line) {
    std::vector<QGlyphRun> runs;
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> at = run.positions();
        for (QPointF& p : at) p.ry() -= line.ascent();
        run.setPositions(at);
        runs.push_back(std::move(run));
    }
    return runs;
}

// One character of a font as it is drawn alone: its glyph, baseline at 0.
// Kept for the characters whose glyph drawn from a layout is the glyph
// drawText draws: printing Latin-1 characters but the soft hyphen, which
// drawText leaves out and a line's end shows. The glyph is kept as its
// index, its place and which of the size's faces draws it, so that putting
// a string together copies numbers, not runs.
struct CharGlyph {
    bool known = false;
    bool cached = false;
    size_t face = 0;  // of FontGlyphs::faces
    quint32 index = 0;
    QPointF position;
};

// The kept glyphs of one font size: the faces its characters came from (a
// run each, without glyphs, to copy for a string) and a glyph a character.
struct FontGlyphs {
    FontSize size;
    std::vector<QGlyphRun> faces;
    std::vector<CharGlyph> chars = std::vector<CharGlyph>(256);
};

FontGlyphs& GlyphsOf(const FontSize& size) {
    // Kept for the life of the process, as the fonts are.
    static auto* fonts = new std::vector<FontGlyphs>;
    for (FontGlyphs& f : *fonts)
        if (f.size == size) return f;
    FontGlyphs& made = fonts->emplace_back();
    made.size = size;
    return made;
}

const CharGlyph& GlyphOf(FontGlyphs& glyphs, const QFont& font, uchar c) {
    CharGlyph& g = glyphs.chars[c];
    if (g.known) return g;
    g.known = true;
    const QChar ch(c);
    const bool printing = (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c != 0xad);
    if (!printing) return g;
    QTextLayout layout(QString(ch), font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return g;
    std::vector<QGlyphRun> runs = BaselineRuns(line);
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1) return g;
    const QGlyphRun& run = runs[0];
    g.index = run.glyphIndexes().constFirst();
    g.position = run.positions().constFirst();
    const QRawFont face = run.rawFont();
    g.face = 0;
    while (g.face < glyphs.faces.size() && !(glyphs.faces[g.face].rawFont() == face)) ++g.face;
    if (g.face == glyphs.faces.size()) {
        QGlyphRun empty = run;
        empty.setGlyphIndexes({});
        empty.setPositions({});
        glyphs.faces.push_back(std::move(empty));
    }
    g.cached = true;
    return g;
}

void PrepareText(DrawOp& op, const QFont& font) {
    op.qtext = ToQt(op.text);
    FontGlyphs& glyphs = GlyphsOf(op.font);
    const qreal width = static_cast<qreal>(op.font.width);
    const qreal cells = width * static_cast<qreal>(op.qtext.size());
    bool cached = true;
    for (QChar ch : op.qtext)
        if (!GlyphOf(glyphs, font, static_cast<uchar>(ch.unicode())).cached) cached = false;
    // A string of printing characters is drawn from the glyphs kept for its
    // characters, each in its cell. A layout of the whole string put them in
    // the same places when its advances came out exactly on the cells, and
    // the face stretched to the cell's width seldom does that, so the layout
    // of every string of every paint (most of a register page's cost) was
    // mostly thrown away. Any other string is drawn whole when it takes
    // exactly its cells.
    bool even = false;
    if (!cached) even = QFontMetricsF(font).horizontalAdvance(op.qtext) == cells;
    op.evenPitch = even ? 1 : 0;
    if (even) return;
    // Each character in its cell: the glyphs of one face together, so that
    // a run is one call.
    op.glyphs.clear();
    std::vector<size_t> faceOf;  // op.glyphs[k] is drawn in face faceOf[k]
    std::vector<QList<quint32>> indexes;
    std::vector<QList<QPointF>> places;
    for (qsizetype i = 0; i < op.qtext.size(); ++i) {
        const CharGlyph& g = GlyphOf(glyphs, font, static_cast<uchar>(op.qtext[i].unicode()));
        if (!g.cached) {
            op.alone.push_back(i);
            continue;
        }
        size_t k = 0;
        while (k < faceOf.size() && faceOf[k] != g.face) ++k;
        if (k == faceOf.size()) {
            faceOf.push_back(g.face);
            op.glyphs.push_back(glyphs.faces[g.face]);
            indexes.emplace_back().reserve(op.qtext.size());
            places.emplace_back().reserve(op.qtext.size());
        }
        indexes[k].append(g.index);
        places[k].append(g.position + QPointF(width * static_cast<qreal>(i), 0));
    }
    for (size_t k = 0; k < op.glyphs.size(); ++k) {
        op.glyphs[k].setGlyphIndexes(indexes[k]);
        op.glyphs[k].setPositions(places[k]);
    }
}

}  // namespace

void PaintOps(QWidget* widget, Window* w, const QRect& area) {
    QPainter p(widget);
    int h = widget->height();
    // Only what can touch the area is drawn: a window's list holds every
    // run it shows, and a small repaint should not shape them all. A fill
    // over the whole area hides what came before it.
    auto first = w->ops.begin();
    for (auto it = w->ops.begin(); it != w->ops.end(); ++it)
        if (it->isFill && ToQtRect(it->rect, h).contains(area)) first = it;
    bool covered = first != w->ops.end() && first->isFill && ToQtRect(first->rect, h).contains(area);
    if (w->kind == Kind::Client && !covered) p.fillRect(area, Qt::white);
    p.setClipRect(area);
    bool haveFont = false;
    FontSize current;
    for (auto it = first; it != w->ops.end(); ++it) {
        DrawOp& op = *it;
        if (op.isFill) {
            QRect r = ToQtRect(op.rect, h);
            if (r.intersects(area)) p.fillRect(r, ColorOf(op.color, true));
            continue;
        }
        QRect bounds = TextBounds(op, h);
        if (!bounds.intersects(area)) continue;
        QFont font = QtFontFor(op.font);
        if (!haveFont || !(current == op.font)) {
            p.setFont(font);
            current = op.font;
            haveFont = true;
        }
        if (op.evenPitch < 0) PrepareText(op, font);
        if (op.clipped) p.setClipRect(ToQtRect(op.rect, h) & area);
        p.setPen(ColorOf(op.color, false));
        int baseline = h - op.pos.y;
        // Every character takes exactly the font's width.
        const QPointF origin(static_cast<qreal>(op.pos.x), static_cast<qreal>(baseline));
        for (const QGlyphRun& run : op.glyphs) p.drawGlyphRun(origin, run);
        if (op.evenPitch == 1 && op.glyphs.empty()) p.drawText(op.pos.x, baseline, op.qtext);
        for (qsizetype i : op.alone)
            p.drawText(static_cast<int>(op.pos.x + op.font.width * i), baseline, QString(op.qtext[i]));
        if (op.clipped) p.setClipRect(area);
    }
}

namespace {

void PaintUnshown() {
    for (HWND h : std::exchange(G().unshown, {})) {
        Window* w = Find(h);
        if (!w) continue;
        QRect area = std::exchange(w->unshown, QRect());
        if (w->widget && !area.isEmpty()) w->widget->repaint(area);
    }
}

void StartFrame() {
    FrameClock().start();
    shownThisFrame = 0;
}

}  // namespace

void NotePaintTime(HWND hwnd, std::chrono::steady_clock::time_point started) {
    if (G().inspector == nullptr) return;
    const auto taken = std::chrono::steady_clock::now() - started;
    G().inspector->Painted(hwnd, std::chrono::duration_cast<std::chrono::microseconds>(taken).count());
}

void ShowDrawing() {
    PaintUnshown();
    StartFrame();
}

void ShowDrawingIfDue() {
    if (G().unshown.empty()) return;
    if (!FrameClock().isValid() || FrameClock().elapsed() >= kFrameMs) {
        PaintUnshown();
        StartFrame();
        ++shownThisFrame;
    } else if (shownThisFrame < kAtOncePerFrame) {
        PaintUnshown();
        ++shownThisFrame;
    }
}

void BeginPaintCycle(Window* w) {
    w->painting = true;
    w->paintRect = w->invalid ? w->invalidRect : RECTL{0, 0, 0, 0};
    if (w->invalid) {
        // What the invalid area showed is gone; the window draws it again.
        const RECTL area = w->invalidRect;
        auto& ops = w->ops;
        ops.erase(std::remove_if(ops.begin(), ops.end(),
                                 [&](const DrawOp& op) {
                                     return op.isFill ? Contains(area, op.rect)
                                                      : PointIn(area, op.pos.x, CorePoint(op));
                                 }),
                  ops.end());
        w->invalid = false;
        if (w->widget) w->widget->update(ToQtRect(area, w->widget->height()));
    }
}

void EndPaintCycle(Window* w) { w->painting = false; }

}  // namespace pm

using namespace pm;

HPS WinGetPS(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    HPS h = G().nextSpace++;
    G().spaces[h].hwnd = hwnd;
    return h;
}

BOOL WinReleasePS(HPS ps) { return G().spaces.erase(ps) ? TRUE : FALSE; }

HPS WinBeginPaint(HWND hwnd, HPS ps, PRECTL update) {
    Window* w = Target(hwnd);
    if (!w) return 0;
    RECTL area{0, 0, 0, 0};
    if (w->painting) {
        area = w->paintRect;
    } else if (w->invalid) {
        // Painting outside WM_PAINT (on WM_SIZE, say) takes the invalid area
        // and validates it; what the window drew there meanwhile stays.
        area = w->invalidRect;
        w->invalid = false;
    }
    HPS h = ps;
    PresSpace* s = ps ? Space(ps) : nullptr;
    if (!s) {
        h = G().nextSpace++;
        s = &G().spaces[h];
        s->hwnd = w->hwnd;
        s->fromBeginPaint = true;
    }
    s->clip = true;
    s->clipRect = area;
    if (update) *update = area;
    return h;
}

BOOL WinEndPaint(HPS ps) {
    PresSpace* s = Space(ps);
    if (!s) return FALSE;
    if (Window* w = Target(s->hwnd); w && w->widget) w->widget->update();
    if (s->fromBeginPaint)
        G().spaces.erase(ps);
    else
        s->clip = false;
    return TRUE;
}

BOOL WinFillRect(HPS ps, const RECTL* rect, LONG color) {
    PresSpace* s = Space(ps);
    if (!s || !rect) return FALSE;
    return Fill(s, *rect, color) ? TRUE : FALSE;
}

BOOL GpiSetColor(HPS ps, LONG color) {
    PresSpace* s = Space(ps);
    if (!s) return FALSE;
    s->color = color;
    return TRUE;
}

BOOL GpiSetBackColor(HPS ps, LONG color) {
    PresSpace* s = Space(ps);
    if (!s) return FALSE;
    s->backColor = color;
    return TRUE;
}

LONG GpiCharStringAt(HPS ps, const POINTL* start, LONG count, PCSZ text) {
    PresSpace* s = Space(ps);
    if (!s || !start || count < 0) return GPI_ERROR;
    return Text(s, *start, nullptr, CopyText(text, count)) ? GPI_OK : GPI_ERROR;
}

LONG GpiCharStringPosAt(HPS ps, const POINTL* start, const RECTL* rect, ULONG options, LONG count, PCSZ text,
                        const LONG*) {
    PresSpace* s = Space(ps);
    if (!s || !start || count < 0) return GPI_ERROR;
    if ((options & CHS_OPAQUE) && rect) Fill(s, *rect, s->backColor);
    const RECTL* clip = ((options & CHS_CLIP) && rect) ? rect : nullptr;
    return Text(s, *start, clip, CopyText(text, count)) ? GPI_OK : GPI_ERROR;
}

LONG WinScrollWindow(HWND hwnd, LONG dx, LONG dy, const RECTL* scroll, const RECTL* clip, LHANDLE, PRECTL update,
                     ULONG) {
    Window* w = Target(hwnd);
    if (!w || !w->widget) return 0;
    RECTL whole{0, 0, w->widget->width(), w->widget->height()};
    RECTL from = scroll ? *scroll : whole;
    RECTL into = clip ? *clip : whole;
    // Contents inside the scroll rectangle move; what lands inside the clip
    // rectangle replaces what was there; outside it nothing changes.
    std::vector<DrawOp> kept, moved;
    for (const DrawOp& op : w->ops) {
        LONG px = op.isFill ? (op.rect.xLeft + op.rect.xRight) / 2 : op.pos.x;
        LONG py = op.isFill ? (op.rect.yBottom + op.rect.yTop) / 2 : CorePoint(op);
        if (!PointIn(into, px, py)) kept.push_back(op);
        if (!PointIn(from, px, py) || !PointIn(into, px + dx, py + dy)) continue;
        DrawOp m = op;
        m.pos.x += dx;
        m.pos.y += dy;
        if (m.isFill || m.clipped) {
            m.rect.xLeft += dx;
            m.rect.xRight += dx;
            m.rect.yBottom += dy;
            m.rect.yTop += dy;
        }
        if (m.isFill && !Intersect(&m.rect, into)) continue;
        moved.push_back(std::move(m));
    }
    kept.insert(kept.end(), moved.begin(), moved.end());
    w->ops = std::move(kept);
    Unshown(w, QRect(0, 0, w->widget->width(), w->widget->height()));
    if (update) {
        RECTL exposed = from;
        if (dy > 0)
            exposed.yTop = std::min(from.yTop, from.yBottom + dy);
        else if (dy < 0)
            exposed.yBottom = std::max(from.yBottom, from.yTop + dy);
        if (dx > 0)
            exposed.xRight = std::min(from.xRight, from.xLeft + dx);
        else if (dx < 0)
            exposed.xLeft = std::max(from.xLeft, from.xRight + dx);
        Intersect(&exposed, into);
        *update = exposed;
    }
    ShowDrawingIfDue();
    return 2;
}

// ---- Fonts ---------------------------------------------------------------------------

BOOL GpiQueryFontMetrics(HPS ps, LONG length, PFONTMETRICS metrics) {
    PresSpace* s = Space(ps);
    if (!s || !metrics || length <= 0) return FALSE;
    FontSize f = CurrentFont(*s);
    FONTMETRICS m;
    const char* face = "System Monospaced";
    for (const FaceInfo& c : kCourier)
        if (s->charSet != 0 && c.size == f) face = c.face;
    FillMetrics(&m, face, f, 0);
    std::memcpy(metrics, &m, std::min<size_t>(static_cast<size_t>(length), sizeof m));
    return TRUE;
}

namespace {

bool IsCourierFile(PCSZ fileName) {
    if (!fileName) return false;
    std::string name(fileName);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name == "C:\\OS2\\DLL\\COURIER.FON" || name == "COURIER.FON";
}

}  // namespace

BOOL GpiLoadFonts(HAB, PCSZ fileName) {
    if (!IsCourierFile(fileName)) return FALSE;
    ++G().loadedFonts[fileName];
    return TRUE;
}

BOOL GpiUnloadFonts(HAB, PCSZ fileName) {
    if (!fileName) return FALSE;
    auto it = G().loadedFonts.find(fileName);
    if (it == G().loadedFonts.end() || it->second == 0) return FALSE;
    if (--it->second == 0) G().loadedFonts.erase(it);
    return TRUE;
}

LONG GpiQueryFonts(HPS ps, ULONG, PCSZ faceName, PLONG count, LONG metricsLength, PFONTMETRICS metrics) {
    if (!Space(ps) || !count) return GPI_ERROR - 1;
    std::vector<const FaceInfo*> faces;
    for (const FaceInfo& c : kCourier)
        if (!faceName ||
            QString::compare(QString::fromLatin1(faceName), QString::fromLatin1(c.face), Qt::CaseInsensitive) == 0)
            faces.push_back(&c);
    LONG wanted = std::max<LONG>(0, *count);
    LONG given = std::min<LONG>(wanted, static_cast<LONG>(faces.size()));
    if (given > 0 && (!metrics || metricsLength <= 0)) return GPI_ERROR - 1;
    size_t each = std::min<size_t>(static_cast<size_t>(std::max<LONG>(metricsLength, 0)), sizeof(FONTMETRICS));
    for (LONG i = 0; i < given; ++i) {
        FONTMETRICS m;
        FillMetrics(&m, faces[static_cast<size_t>(i)]->face, faces[static_cast<size_t>(i)]->size, i + 1);
        std::memcpy(reinterpret_cast<char*>(metrics) + static_cast<size_t>(i) * static_cast<size_t>(metricsLength), &m,
                    each);
    }
    *count = given;
    return static_cast<LONG>(faces.size()) - given;
}

LONG GpiCreateLogFont(HPS ps, const STR8*, LONG lcid, const FATTRS* attrs) {
    PresSpace* s = Space(ps);
    if (!s || !attrs || lcid < 1 || lcid > 254) return GPI_ERROR;
    const FaceInfo* best = nullptr;
    for (const FaceInfo& c : kCourier) {
        if (QString::compare(QString::fromLatin1(attrs->szFacename), QString::fromLatin1(c.face),
                             Qt::CaseInsensitive) != 0)
            continue;
        if (attrs->lMatch > 0 && attrs->lMatch == static_cast<LONG>(&c - kCourier) + 1) {
            best = &c;
            break;
        }
        if (c.size.width == attrs->lAveCharWidth && c.size.height == attrs->lMaxBaselineExt) best = &c;
    }
    if (!best) {
        s->fonts[lcid] = DefaultFont();
        return FONT_DEFAULT;
    }
    s->fonts[lcid] = best->size;
    return FONT_MATCH;
}

BOOL GpiSetCharSet(HPS ps, LONG lcid) {
    PresSpace* s = Space(ps);
    if (!s) return FALSE;
    if (lcid != LCID_DEFAULT && !s->fonts.contains(lcid)) return FALSE;
    s->charSet = lcid;
    return TRUE;
}

BOOL GpiDeleteSetId(HPS ps, LONG lcid) {
    PresSpace* s = Space(ps);
    if (!s || !s->fonts.erase(lcid)) return FALSE;
    if (s->charSet == lcid) s->charSet = 0;
    return TRUE;
}

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG length, PCSZ value) {
    Window* w = Find(hwnd);
    if (!w || !w->widget || id != PP_FONTNAMESIZE || !value) return FALSE;
    const QString text =
        QString::fromLatin1(value, static_cast<int>(std::strlen(value) < length ? std::strlen(value) : length));
    const QString face = text.section(QLatin1Char('.'), 1);
    for (const FaceInfo& c : kCourier) {
        if (QString::compare(face, QString::fromLatin1(c.face), Qt::CaseInsensitive) != 0) continue;
        w->widget->setFont(QtFontFor(c.size));
        return TRUE;
    }
    return FALSE;
}
