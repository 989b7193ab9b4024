// TCanvas: the GDI device-context rules (half-open boxes, end points left out, raster operations,
// clipping, saved states) over a QPainter with antialiasing off; text is in canvastext.cpp. GUI core.
#include "graphics.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>

#include "cp1251.h"
#include "graphics_qt.h"
#include "wingdi.h"

// The object an HRGN points to. The Create...Rgn functions make it with new and DeleteObject(HRGN)
// frees it. The region is in the painter's logical coordinates, the same ones the drawing calls
// take.
class TRegion {
public:
    QRegion r;
};

// One SaveDC entry: everything RestoreDC puts back. The font, pen and brush objects are not part
// of it; only the text and background values taken from them are.
struct TCanvas::SavedState {
    QRegion clip;
    // When false, the clip field is left empty and RestoreDC resets the clip to the whole device
    // instead of applying it.
    bool clipEnabled;
    QTransform transform;
    unsigned textAlign;
    COLORREF textColor, bkColor;
    int bkMode;
    TPoint penPos;
};

namespace {

// ColorToRGB turns the colour into a plain RGB value first. The low byte is red, then green, then
// blue, as in COLORREF. For example, 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor Q(TColor c) {
    c = ColorToRGB(c);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The reverse of Q: RGB packs the three channels back into COLORREF byte order, and the alpha of
// the Qt pixel is dropped.
TColor FromQ(QRgb c) { return TColor(RGB(qRed(c), qGreen(c), qBlue(c))); }

// Normalises a box so that Left <= Right and Top <= Bottom, as GDI does for figures.
void Order(int& x1, int& y1, int& x2, int& y2) {
    // For example, (10, 20, 5, 8) becomes (5, 8, 10, 20).
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

// Pen mix modes as QPainter raster operations. Returns false for pmNop (draw nothing); may
// replace the colour for the modes that ignore or invert it.
bool PenComposition(TPenMode m, QColor& c, QPainter::CompositionMode& mode) {
    // SourceOver is the default, so the modes that only change the colour draw it normally.
    mode = QPainter::CompositionMode_SourceOver;
    switch (m) {
    case pmBlack: c = Qt::black; return true;
    case pmWhite: c = Qt::white; return true;
    case pmNop: return false;
    case pmNot: mode = QPainter::RasterOp_NotDestination; return true;
    case pmCopy: return true;
    // Inverting the colour here gives the same pixels as a NOT-source raster operation. For
    // example, (255, 128, 0) becomes (0, 127, 255).
    case pmNotCopy: c = QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); return true;
    case pmMergePenNot: mode = QPainter::RasterOp_SourceOrNotDestination; return true;
    case pmMaskPenNot: mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case pmMergeNotPen: mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    case pmMaskNotPen: mode = QPainter::RasterOp_NotSourceAndDestination; return true;
    case pmMerge: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case pmNotMerge: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case pmMask: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case pmNotMask: mode = QPainter::RasterOp_NotSourceOrNotDestination; return true;
    case pmXor: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case pmNotXor: mode = QPainter::RasterOp_NotSourceXorDestination; return true;
    }
    // Any value not listed draws like pmCopy.
    return true;
}

// Cosmetic pen patterns (pixels on, pixels off, ...), as GDI draws them on NT.
const std::vector<int>& PenPattern(TPenStyle s) {
    // An empty vector means no pattern, and callers test empty() for that. The others alternate
    // pixels on and off and then repeat: dashDot draws 9 on, 6 off, 3 on, 6 off, and so on.
    static const std::vector<int> solid, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (s) {
    case psDash: return dash;
    case psDot: return dot;
    case psDashDot: return dashDot;
    case psDashDotDot: return dashDotDot;
    // psSolid, psInsideFrame and psClear all get the empty pattern. psClear is rejected earlier,
    // in BeginPen.
    default: return solid;
    }
}

// bsSolid, bsClear and any other style come out as SolidPattern, so callers must test bsClear
// before using the result.
Qt::BrushStyle HatchStyle(TBrushStyle s) {
    switch (s) {
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// These are GDI's region result codes: an empty region is NULLREGION, a single rectangle is
// SIMPLEREGION, and anything more is COMPLEXREGION.
int RegionType(const QRegion& r) {
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Angle in 1/16 degree of (x, y) seen from the centre, counter-clockwise from 3 o'clock.
int Angle16(double cx, double cy, int x, int y) {
    // The y difference is negated because screen y grows downward while the angle turns
    // counter-clockwise. For example, a point 10 pixels straight above the centre gives atan2(10,
    // 0) = 90 degrees, which is 1440.
    double a = std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
    // atan2 returns values in (-180, 180]; this step shifts them into [0, 360).
    if (a < 0)
        a += 360.0;
    return int(std::lround(a * 16));
}

} // namespace

// Composition changes flush painter state, so only real changes are made.
static void SetMode(QPainter* p, QPainter::CompositionMode m) {
    if (p->compositionMode() != m)
        p->setCompositionMode(m);
}

// ---------------------------------------------------------------- life cycle

TCanvas::TCanvas()
    : FQt(std::make_unique<TCanvasQt>()), FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {}

// Releasing the brush handle lowers its Selected count, so that DeleteObject(HBRUSH) can free it
// afterwards.
TCanvas::~TCanvas() {
    ReleaseBrushHandle();
    ReleaseFontHandle();
}

// Attaches the canvas to a painter, or detaches it when p is null. Saved states and revisions that
// belong to the previous painter are dropped, and the painter's own clip is kept as the base clip
// for SelectClipRgn(nullptr).
void TCanvasQt::BindPainter(TCanvas& c, QPainter* p) {
    c.FQt->Painter = p;
    c.ReleaseBrushHandle();
    c.ReleaseFontHandle();
    c.FSaved.clear();
    c.FFontRev = c.FPenRev = c.FBrushRev = 0;
    c.FFontSelected = false;
    c.FQt->BaseClip.reset();
    c.FBaseClipEnabled = false;
    if (p) {
        // Antialiasing is switched off so that figures land on whole pixels, as GDI draws them.
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::TextAntialiasing, false);
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        c.FBaseClipEnabled = p->hasClipping();
        // BaseClip is always allocated while a painter is bound; it is empty when the painter had
        // no clip, and FBaseClipEnabled says which case applies.
        c.FQt->BaseClip = std::make_unique<QRegion>(c.FBaseClipEnabled ? p->clipRegion() : QRegion());
    }
}

// The canvas draws through dc's painter. A null dc detaches it.
void TCanvas::BindPainterOf(const TCanvas* dc) {
    TCanvasQt::BindPainter(*this, dc ? dc->FQt->Painter : nullptr);
}

// Only reports whether a painter is bound; unlike RequiredPainter, it never creates one.
bool TCanvas::HandleAllocated() const { return FQt->Painter != nullptr; }

// Every drawing method starts here and does nothing when this returns false. CreateHandle gets one
// chance to bind a painter first.
bool TCanvas::RequiredPainter() {
    if (!FQt->Painter)
        CreateHandle();
    return FQt->Painter != nullptr;
}

// A widget paints through the raster engine into its window's backing image: pixels read there
// are the window's, as they are from a window's device context.
QImage* TCanvasQt::Image(const TCanvas& c) {
    // A canvas with an image of its own answers with that image directly.
    if (TQtImage* own = c.OwnImage())
        return own;
    QPainter* painter = c.FQt->Painter;
    if (!painter || !painter->device())
        return nullptr;
    // The painter draws straight into a QImage.
    if (painter->device()->devType() == QInternal::Image)
        return static_cast<QImage*>(painter->device());
    QPaintEngine* e = painter->paintEngine();
    if (e && e->type() == QPaintEngine::Raster && e->paintDevice() &&
        e->paintDevice()->devType() == QInternal::Image)
        return static_cast<QImage*>(e->paintDevice());
    // Any other device has no readable pixels, so GetPixel and the block transfers that read from
    // this canvas fail.
    return nullptr;
}

// Drawing methods call Changing before they draw and Changed afterwards. DrawFocusRect calls
// neither.
void TCanvas::Changing() {
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange)
        OnChange(this);
}

// The text colour follows the font and the background mode follows the brush each time they are
// (re)selected; SetTextColor/SetBkMode last until then.
void TCanvas::UpdateFont() {
    // Compares the font's current revision with the one last applied. A font handle is released
    // only when it was made for a different revision.
    const bool changed = FFontRev != FFont->Revision();
    if (changed && FFontHandle && FFontHandleRev != FFont->Revision())
        ReleaseFontHandle();
    // Also runs when no metrics exist yet, even if the revision has not changed.
    if (changed || !FQt->Metrics) {
        FFontRev = FFont->Revision();
        if (changed)
            FTextColor = COLORREF(ColorToRGB(FFont->Color()));
        // A change of colour alone keeps the metrics and the painter's font.
        const QFont& font = DrawFont().QtFont();
        // QFontMetrics is rebuilt only for a different QFont. Clearing FFontSelected makes the
        // next SelectFont hand the new font to the painter.
        if (!FQt->Metrics || FQt->MetricsFont != font) {
            FQt->Metrics = std::make_unique<QFontMetrics>(font);
            FQt->MetricsFont = font;
            FFontSelected = false;
        }
    }
}

// UpdateFont runs first so that the painter always gets the font of the current revision.
void TCanvas::SelectFont() {
    UpdateFont();
    if (!FFontSelected && FQt->Painter) {
        FQt->Painter->setFont(DrawFont().QtFont());
        FFontSelected = true;
    }
}

// Runs only after the brush has changed. It then resets the background colour and mode from the
// brush, which overrides SetBkColor and SetBkMode. It also drops any selected HBRUSH, so that the
// changed Brush paints again.
void TCanvas::SelectBrush() {
    if (FBrushRev != FBrush->Revision()) {
        FBrushRev = FBrush->Revision();
        ReleaseBrushHandle();
        FBkColor = COLORREF(ColorToRGB(FBrush->Color()));
        FBkMode = FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE;
    }
}

// Only records the revision. The pen's width, style, colour and mode are read from FPen each time
// a stroke is drawn.
void TCanvas::SelectPen() { FPenRev = FPen->Revision(); }

namespace {
// Stands for a canvas's own Brush when SelectObject hands back "the previous brush".
TGdiBrush OwnBrush;
} // namespace

// The Selected count is what DeleteObject(HBRUSH) checks before it frees a brush.
void TCanvas::ReleaseBrushHandle() {
    if (FBrushHandle)
        --FBrushHandle->Selected;
    FBrushHandle = nullptr;
}

// Returns the brush that was selected before. &OwnBrush stands for the canvas's own Brush, so
// selecting it (or null) lets Brush paint again. FillRect(HDC, ...) relies on this to select a
// brush and then put the old one back.
HBRUSH TCanvas::SelectBrushHandle(HBRUSH b) {
    // Applies any pending brush change first; that change may release the handle, in which case
    // the old brush reported is OwnBrush.
    SelectBrush();
    HBRUSH old = FBrushHandle ? FBrushHandle : &OwnBrush;
    // Reselecting the current brush returns at once, so its Selected count is not raised twice.
    if (b == old)
        return old;
    ReleaseBrushHandle();
    if (b && b != &OwnBrush) {
        FBrushHandle = b;
        ++b->Selected;
    }
    return old;
}

// ---------------------------------------------------------------- fills

// Fills a path with the current brush; hatches get the background colour first when opaque.
void TCanvas::PaintFill(const TQtPath& path) {
    // The first of these is used: a handle, then a bitmap, then a solid colour, then a hatch.
    SelectBrush();
    // A bsClear brush still paints when it has a bitmap or when a handle is selected.
    if (FBrush->Style() == bsClear && !FBrush->Bitmap() && !FBrushHandle)
        return;
    // No pen, so the fill adds no outline; callers draw the outline themselves afterwards.
    FQt->Painter->setPen(Qt::NoPen);
    if (FBrushHandle) {
        FQt->Painter->setBrush(QRef(FBrushHandle->Color));
    } else if (FBrush->Bitmap() && !FBrush->Bitmap()->Empty()) {
        FQt->Painter->setBrush(QBrush(FBrush->Bitmap()->Image()));
    } else if (FBrush->Style() == bsSolid) {
        FQt->Painter->setBrush(Q(FBrush->Color()));
    } else {
        // In opaque mode the background colour goes under the hatch lines first. In transparent
        // mode the destination shows between them.
        if (FBkMode == OPAQUE)
            FQt->Painter->fillPath(path, QRef(FBkColor));
        FQt->Painter->setBrush(QBrush(Q(FBrush->Color()), HatchStyle(FBrush->Style())));
    }
    FQt->Painter->drawPath(path);
    // The brush is cleared so that later Qt outlines are not filled.
    FQt->Painter->setBrush(Qt::NoBrush);
}

// The brush as a Qt image of a device box, its pattern aligned to the device origin as GDI aligns it.
TQtImage TCanvas::PatternImage(const TQtRect& deviceBox) {
    // The brush origin is set to minus the box's top-left, so the pattern lines up with the
    // device. For a box at (5, 3), image pixel (0, 0) takes the pattern at device (5, 3).
    SelectBrush();
    QImage pat(deviceBox.size(), QImage::Format_RGB32);
    QPainter p(&pat);
    p.setBrushOrigin(-deviceBox.topLeft());
    if (FBrushHandle) {
        p.fillRect(pat.rect(), QRef(FBrushHandle->Color));
    } else if (FBrush->Bitmap() && !FBrush->Bitmap()->Empty()) {
        p.fillRect(pat.rect(), QBrush(FBrush->Bitmap()->Image()));
    } else if (FBrush->Style() == bsSolid || FBrush->Style() == bsClear) {
        p.fillRect(pat.rect(), Q(FBrush->Color()));
    } else {
        p.fillRect(pat.rect(), QRef(FBkColor));
        p.fillRect(pat.rect(), QBrush(Q(FBrush->Color()), HatchStyle(FBrush->Style())));
    }
    return pat;
}

void TCanvas::FillRect(const TRect& r) {
    // An empty rectangle draws nothing and sends no change notices.
    if (!RequiredPainter() || r.IsEmpty())
        return;
    Changing();
    SelectBrush();
    // A handle or a plain solid brush fills directly. Hatches and bitmaps go through PaintFill.
    if (FBrushHandle) {
        FQt->Painter->fillRect(QR(r.Left, r.Top, r.Right, r.Bottom), QRef(FBrushHandle->Color));
    } else if (FBrush->Style() == bsSolid && !FBrush->Bitmap()) {
        FQt->Painter->fillRect(QR(r.Left, r.Top, r.Right, r.Bottom), Q(FBrush->Color()));
    } else {
        QPainterPath p;
        p.addRect(QR(r.Left, r.Top, r.Right, r.Bottom));
        PaintFill(p);
    }
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    if (!RequiredPainter() || r.IsEmpty())
        return;
    Changing();
    SelectBrush();
    // Each side is a one-pixel band inside r. For r = (0, 0, 4, 3), the bands are row 0, row 2,
    // column 0 and column 3; the corners are painted twice, in SourceOver.
    if (FBrush->Style() != bsClear) {
        QColor c = Q(FBrush->Color());
        FQt->Painter->fillRect(QR(r.Left, r.Top, r.Right, r.Top + 1), c);
        FQt->Painter->fillRect(QR(r.Left, r.Bottom - 1, r.Right, r.Bottom), c);
        FQt->Painter->fillRect(QR(r.Left, r.Top, r.Left + 1, r.Bottom), c);
        FQt->Painter->fillRect(QR(r.Right - 1, r.Top, r.Right, r.Bottom), c);
    }
    Changed();
}

// Every other pixel of the border inverted, so a second call erases it.
void TCanvas::DrawFocusRect(const TRect& r) {
    if (!RequiredPainter() || r.IsEmpty())
        return;
    QPolygon pts;
    for (int x = r.Left; x < r.Right; ++x) {
        // The parity of x + y lays the dots on a checkerboard fixed to the coordinates, so a
        // second call hits the same pixels. For r = (0, 0, 4, 3), the top row gets (0, 0) and (2,
        // 0).
        if ((x + r.Top) % 2 == 0)
            pts << QPoint(x, r.Top);
        // Skipped for a box one pixel tall: that row would be inverted twice and cancel out.
        if (r.Bottom - 1 > r.Top && (x + r.Bottom - 1) % 2 == 0)
            pts << QPoint(x, r.Bottom - 1);
    }
    // The left and right columns leave out the top and bottom rows, which the first loop already
    // covered.
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        if ((r.Left + y) % 2 == 0)
            pts << QPoint(r.Left, y);
        if (r.Right - 1 > r.Left && (r.Right - 1 + y) % 2 == 0)
            pts << QPoint(r.Right - 1, y);
    }
    // Save and restore keep the inverting mode and pen from outliving the call.
    FQt->Painter->save();
    SetMode(FQt->Painter, QPainter::RasterOp_NotDestination);
    FQt->Painter->setPen(QPen(Qt::black, 1));
    FQt->Painter->drawPoints(pts);
    FQt->Painter->restore();
}

// ---------------------------------------------------------------- lines

// One pen stroke from (x1, y1) to (x2, y2). Thin pens are rasterised here so that the end point
// can be left out exactly as GDI does; wide pens are geometric and round-capped.
void TCanvas::StrokeLine(int x1, int y1, int x2, int y2, bool last) {
    TQtColor c;
    // BeginPen sets the composition mode for the pen. It returns false for psClear and for pmNop.
    if (!BeginPen(c))
        return;
    // A pen wider than 1 is drawn by Qt, with the end point included.
    if (FPen->Width() > 1) {
        QPen pen(c, FPen->Width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        FQt->Painter->setPen(pen);
        FQt->Painter->setBrush(Qt::NoBrush);
        FQt->Painter->drawLine(x1, y1, x2, y2);
    } else {
        const std::vector<int>& pat = PenPattern(FPen->Style());
        if (pat.empty() && (y1 == y2 || x1 == x2)) {
            // Straight solid runs are the common case: one rectangle.
            if (y1 == y2) {
                int a, b;
                // A left-to-right example: from 2 to 5 with last false fills pixels 2 to 4, and
                // with last true fills 2 to 5. Right to left, from 5 to 2, the start is kept and
                // the end left out: pixels 3 to 5.
                if (x1 < x2)
                    a = x1, b = last ? x2 + 1 : x2;
                else if (x1 > x2)
                    a = last ? x2 : x2 + 1, b = x1 + 1;
                else
                    a = x1, b = last ? x1 + 1 : x1;
                // A zero-length line makes a pixel only when last is set.
                if (b > a)
                    FQt->Painter->fillRect(QRect(a, y1, b - a, 1), c);
            } else {
                int a, b;
                if (y1 < y2)
                    a = y1, b = last ? y2 + 1 : y2;
                else
                    a = last ? y2 : y2 + 1, b = y1 + 1;
                if (b > a)
                    FQt->Painter->fillRect(QRect(x1, a, 1, b - a), c);
            }
        } else {
            // The gaps of a styled pen take the background colour while the mode is opaque.
            SelectBrush();
            // Gaps are filled only for a patterned pen in opaque mode.
            const bool fillGaps = !pat.empty() && FBkMode == OPAQUE;
            QPolygon pts, gaps;
            // This is the integer Bresenham algorithm for every direction. Each step compares
            // 2*err with dy and dx to decide whether x, y or both move. From (0, 0) to (3, 1) with
            // last false, it plots (0, 0), (1, 0) and (2, 1).
            int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
            int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
            int err = dx + dy, x = x1, y = y1;
            size_t seg = 0;
            // left counts the pixels that remain in the current segment. The pattern starts again
            // on each call, so a Polyline starts its dashes again at every vertex.
            int left = pat.empty() ? 0 : pat[0];
            for (;;) {
                bool end = x == x2 && y == y2;
                // When last is false, the loop stops on the end point without plotting it.
                if (end && !last)
                    break;
                // Even segments are drawn and odd ones are gaps.
                if (pat.empty() || seg % 2 == 0)
                    pts << QPoint(x, y);
                else if (fillGaps)
                    gaps << QPoint(x, y);
                if (!pat.empty() && --left == 0) {
                    seg = (seg + 1) % pat.size();
                    left = pat[seg];
                }
                if (end)
                    break;
                int e2 = 2 * err;
                if (e2 >= dy) {
                    err += dy;
                    x += sx;
                }
                if (e2 <= dx) {
                    err += dx;
                    y += sy;
                }
            }
            // The painter keeps the composition mode that BeginPen set.
            FQt->Painter->setPen(QPen(c, 1));
            FQt->Painter->drawPoints(pts);
            if (!gaps.isEmpty()) {
                QColor g = QRef(FBkColor);
                QPainter::CompositionMode gm;
                // Only the colour mapping is used here, so pmBlack, pmWhite and pmNotCopy recolour
                // the gaps as well. The painter keeps the composition mode from BeginPen.
                if (PenComposition(FPen->Mode(), g, gm)) {
                    FQt->Painter->setPen(QPen(g, 1));
                    FQt->Painter->drawPoints(gaps);
                }
            }
        }
    }
    // Composition mode goes back to SourceOver so that other drawing is not affected.
    SetMode(FQt->Painter, QPainter::CompositionMode_SourceOver);
}

bool TCanvas::BeginPen(TQtColor& c) {
    SelectPen();
    if (FPen->Style() == psClear)
        return false;
    c = Q(FPen->Color());
    QPainter::CompositionMode mode;
    if (!PenComposition(FPen->Mode(), c, mode))
        return false;
    SetMode(FQt->Painter, mode);
    return true;
}

// Only moves the current position; no painter is needed.
void TCanvas::MoveTo(int x, int y) { FPenPos = TPoint(x, y); }

void TCanvas::LineTo(int x, int y) {
    if (!RequiredPainter())
        return;
    Changing();
    // The end point is left out and the position moves to it, so a chain of LineTo calls draws
    // each joint once.
    StrokeLine(FPenPos.x, FPenPos.y, x, y, false);
    FPenPos = TPoint(x, y);
    Changed();
}

void TCanvas::Polyline(const TPoint* pts, int count) {
    if (!RequiredPainter() || count < 2)
        return;
    Changing();
    // Each segment leaves out its end, so the last point of the polyline is not drawn. The pen
    // position is not changed.
    for (int i = 1; i < count; ++i)
        StrokeLine(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, false);
    Changed();
}

// ---------------------------------------------------------------- figures

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The box is half-open. With a 1-pixel pen, Rectangle(0, 0, 4, 3) outlines columns 0 to 3 and
    // rows 0 to 2, and fills the interior from (1, 1) to (3, 2).
    if (!RequiredPainter())
        return;
    Order(x1, y1, x2, y2);
    Changing();
    SelectPen();
    if (FPen->Style() == psClear) {
        // With no pen GDI fills one pixel less to the right and bottom.
        if (x2 - 1 > x1 && y2 - 1 > y1) {
            QPainterPath p;
            p.addRect(QR(x1, y1, x2 - 1, y2 - 1));
            PaintFill(p);
        }
    } else {
        // A width of 0 or less draws like a 1-pixel pen.
        int w = std::max(1, FPen->Width());
        // Fills only when the pen bands on both sides still leave an inner box.
        if (x2 - x1 > 2 * w && y2 - y1 > 2 * w) {
            QPainterPath p;
            p.addRect(QR(x1 + w, y1 + w, x2 - w, y2 - w));
            PaintFill(p);
        }
        if (w == 1) {
            if (x2 > x1 && y2 > y1) {
                // Each stroke starts where the previous one ended and leaves its own end out, so
                // each corner is drawn once. This matters for XOR-like modes.
                StrokeLine(x1, y1, x2 - 1, y1, false);
                StrokeLine(x2 - 1, y1, x2 - 1, y2 - 1, false);
                StrokeLine(x2 - 1, y2 - 1, x1, y2 - 1, false);
                StrokeLine(x1, y2 - 1, x1, y1, false);
                // For a 1x1 box all four strokes have zero length and draw nothing. This extra
                // stroke, with its end included, draws the single pixel.
                if (x2 - x1 == 1 || y2 - y1 == 1)
                    StrokeLine(x1, y1, x2 - 1, y2 - 1, true);
            }
        } else {
            // Wide frames stay inside the box, as an inside-frame pen does.
            TQtColor c;
            if (BeginPen(c)) {
                // The band is the box minus the inner box; when the pen is too wide for an inner
                // box, the whole box is filled.
                QRegion band(QR(x1, y1, x2, y2));
                band -= QRegion(QR(x1 + w, y1 + w, x2 - w, y2 - w));
                for (const QRect& r : band)
                    FQt->Painter->fillRect(r, c);
                SetMode(FQt->Painter, QPainter::CompositionMode_SourceOver);
            }
        }
    }
    Changed();
}

// Outline and fill of a closed path inside the box [x1, x2) x [y1, y2).
void TCanvas::DrawFigure(const TQtPath& fillPath, const std::function<void()>& outline) {
    // The fill comes first and the outline is drawn on top of it.
    PaintFill(fillPath);
    TQtColor c;
    if (!BeginPen(c))
        return;
    // Width 0 gives Qt's cosmetic one-pixel pen.
    QPen pen(c, FPen->Width() > 1 ? FPen->Width() : 0);
    // Styled dashes apply only to thin pens; wider pens draw solid.
    const bool styled = FPen->Width() <= 1 && FPen->Style() != psSolid && FPen->Style() != psInsideFrame;
    if (styled)
        pen.setDashPattern(
            QVector<qreal>(PenPattern(FPen->Style()).begin(), PenPattern(FPen->Style()).end()));
    FQt->Painter->setPen(pen);
    FQt->Painter->setBrush(Qt::NoBrush);
    // Qt fills the gaps of dashes with the background in opaque mode, as GDI does.
    const bool opaqueGaps = styled && FBkMode == OPAQUE;
    if (opaqueGaps) {
        FQt->Painter->setBackgroundMode(Qt::OpaqueMode);
        FQt->Painter->setBackground(QRef(FBkColor));
    }
    outline();
    if (opaqueGaps)
        FQt->Painter->setBackgroundMode(Qt::TransparentMode);
    // Pen cleared and mode reset so that later fills neither get an outline nor inherit a raster
    // operation.
    FQt->Painter->setPen(Qt::NoPen);
    SetMode(FQt->Painter, QPainter::CompositionMode_SourceOver);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (!RequiredPainter())
        return;
    Order(x1, y1, x2, y2);
    // A box with no width or height draws nothing and sends no notices.
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    Changing();
    QPainterPath fill;
    // The fill covers the full box [x1, x2) x [y1, y2), while the outline box ends one pixel short
    // on the right and bottom.
    fill.addEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
    QRect box = QR(x1, y1, x2 - 1, y2 - 1);
    DrawFigure(fill, [&] { FQt->Painter->drawEllipse(box); });
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    if (!RequiredPainter())
        return;
    Order(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    Changing();
    QPainterPath fill;
    // x3 and y3 are the width and height of the corner ellipse, so they are halved to radii: x3 =
    // 10 gives a radius of 5.
    fill.addRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), x3 / 2.0, y3 / 2.0);
    QRect box = QR(x1, y1, x2 - 1, y2 - 1);
    DrawFigure(fill, [&] { FQt->Painter->drawRoundedRect(box, x3 / 2.0, y3 / 2.0); });
    Changed();
}

void TCanvas::Polygon(const TPoint* pts, int count) {
    if (!RequiredPainter() || count < 2)
        return;
    Changing();
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    QPainterPath fill;
    // Odd-even filling: where the polygon crosses itself, the areas covered twice stay unfilled.
    fill.setFillRule(Qt::OddEvenFill);
    fill.addPolygon(poly);
    fill.closeSubpath();
    PaintFill(fill);
    SelectPen();
    if (FPen->Style() != psClear) {
        if (FPen->Width() <= 1) {
            // Each edge leaves out its end and the closing edge ends at the first vertex, so every
            // vertex is drawn once.
            for (int i = 0; i < count; ++i) {
                const TPoint& a = pts[i];
                const TPoint& b = pts[(i + 1) % count];
                StrokeLine(a.x, a.y, b.x, b.y, false);
            }
        } else {
            // The fill is already done, so DrawFigure gets an empty path and draws only the
            // outline.
            DrawFigure(QPainterPath(), [&] { FQt->Painter->drawPolygon(poly, Qt::OddEvenFill); });
        }
    }
    Changed();
}

// kind 0 draws an arc, 1 a pie and 2 a chord. The start and end angles are the directions from the
// centre of the box to (x3, y3) and to (x4, y4).
void TCanvas::ArcFigure(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    if (!RequiredPainter())
        return;
    Order(x1, y1, x2, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1)
        return;
    Changing();
    double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    int a = Angle16(cx, cy, x3, y3), b = Angle16(cx, cy, x4, y4);
    // The span is counted counter-clockwise. For a = 1440 (90 degrees) and b = 0, the span is
    // -1440 + 5760 = 4320, which is 270 degrees. Equal angles give the full circle.
    int span = b - a;
    if (span <= 0)
        span += 360 * 16;
    QRect box = QR(x1, y1, x2 - 1, y2 - 1);
    QPainterPath fill;
    QRectF fb(x1, y1, x2 - x1, y2 - y1);
    // An arc leaves the fill path empty, so only its outline is drawn.
    if (kind == 1) {
        fill.moveTo(fb.center());
        fill.arcTo(fb, a / 16.0, span / 16.0);
        fill.closeSubpath();
    } else if (kind == 2) {
        // A chord starts its path on the arc, and closeSubpath joins the two ends of the arc with
        // a straight line.
        fill.arcMoveTo(fb, a / 16.0);
        fill.arcTo(fb, a / 16.0, span / 16.0);
        fill.closeSubpath();
    }
    DrawFigure(fill, [&] {
        if (kind == 0)
            FQt->Painter->drawArc(box, a, span);
        else if (kind == 1)
            FQt->Painter->drawPie(box, a, span);
        else
            FQt->Painter->drawChord(box, a, span);
    });
    Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcFigure(0, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcFigure(1, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    ArcFigure(2, x1, y1, x2, y2, x3, y3, x4, y4);
}

// ---------------------------------------------------------------- pixels

TColor TCanvas::GetPixel(int x, int y) {
    // -1 is returned when there is no painter, no readable image, or the point lies outside the
    // image.
    if (!RequiredPainter())
        return TColor(-1);
    QImage* img = TCanvasQt::Image(*this);
    if (!img)
        return TColor(-1);
    // The image is in device pixels, so the logical point goes through the device transform, which
    // includes any scale and the widget's offset in the window.
    QPoint d = FQt->Painter->deviceTransform().map(QPoint(x, y));
    if (!img->rect().contains(d))
        return TColor(-1);
    return FromQ(img->pixel(d));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    if (!RequiredPainter())
        return;
    Changing();
    // Drawn with whatever composition mode is current, so the pen mode does not apply.
    FQt->Painter->fillRect(QRect(x, y, 1, 1), Q(c));
    Changed();
}

QColor ToQColor(TColor c) { return Q(c); }

// ---------------------------------------------------------------- clipping and saved states

// The whole paint device in the painter's logical coordinates. Not through the device transform: a
// widget painted into its window's store is offset there, and a clip from it would cut the widget.
// The combined transform scales by the device pixel ratio, so the area goes in as device pixels:
// images count those, widgets logical ones (under a scale factor the area came out halved).
static QRegion DeviceArea(const QPainter* p) {
    const QPaintDevice* d = p->device();
    QSizeF size(d->width(), d->height());
    if (d->devType() == QInternal::Widget)
        size *= d->devicePixelRatio();
    // A widget 100x50 at ratio 2 becomes a 200x100 area; the inverse of the combined transform
    // maps it back to 100x50 in logical units.
    return p->combinedTransform().inverted().map(QRegion(QRectF(QPointF(), size).toAlignedRect()));
}

TRect TCanvas::ClipRect() {
    if (!RequiredPainter())
        return TRect();
    QRect b = FQt->Painter->hasClipping() ? FQt->Painter->clipBoundingRect().toAlignedRect()
                                          : DeviceArea(FQt->Painter).boundingRect();
    // Returned half-open: right is left + width.
    return TRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
}

TQtRegion TCanvas::CurrentClip() const {
    // Expects a bound painter; the callers check for one first.
    if (FQt->Painter->hasClipping())
        return FQt->Painter->clipRegion();
    return DeviceArea(FQt->Painter);
}

// Clipping is never switched off once set: "no clip" is the whole device. Workaround: Qt 6.4's
// raster engine ignores a complex clip region set after setClipping(false).
void TCanvas::SetClip(const TQtRegion& r) { FQt->Painter->setClipRegion(r); }

void TCanvas::ClearClip() {
    // With no clip set there is nothing to clear. Otherwise the clip becomes the whole device
    // rather than being switched off.
    if (!FQt->Painter->hasClipping())
        return;
    SetClip(DeviceArea(FQt->Painter));
}

int TCanvas::SelectClipRgn(HRGN rgn) {
    if (!RequiredPainter())
        return RGN_ERROR;
    // A null region goes back to the clip the painter had when it was bound. A non-null region is
    // copied and cut to that base clip, and the caller keeps the region.
    if (!rgn) {
        if (FBaseClipEnabled)
            SetClip(*FQt->BaseClip);
        else
            ClearClip();
        return FBaseClipEnabled ? RegionType(*FQt->BaseClip) : SIMPLEREGION;
    }
    QRegion r = rgn->r;
    if (FBaseClipEnabled)
        r &= *FQt->BaseClip;
    SetClip(r);
    return RegionType(r);
}

int TCanvas::IntersectClipRect(int l, int t, int r, int b) {
    if (!RequiredPainter())
        return RGN_ERROR;
    // max makes a reversed rectangle empty. (10, 0, 5, 20) has width 0, so the clip becomes empty
    // and the result is NULLREGION.
    QRegion c = CurrentClip() & QRegion(QR(l, t, std::max(l, r), std::max(t, b)));
    SetClip(c);
    return RegionType(c);
}

int TCanvas::ExcludeClipRect(int l, int t, int r, int b) {
    if (!RequiredPainter())
        return RGN_ERROR;
    QRegion c = CurrentClip() - QRegion(QR(l, t, std::max(l, r), std::max(t, b)));
    SetClip(c);
    return RegionType(c);
}

int TCanvas::SaveDC() {
    if (!RequiredPainter())
        return 0;
    // Pending font and brush changes are applied before the snapshot; otherwise a later
    // SelectBrush would overwrite the restored background values. The result is the new depth,
    // counted from 1.
    SelectFont();
    SelectBrush();
    SavedState s{FQt->Painter->hasClipping() ? FQt->Painter->clipRegion() : QRegion(),
                 FQt->Painter->hasClipping(),
                 FQt->Painter->transform(),
                 FTextAlign,
                 FTextColor,
                 FBkColor,
                 FBkMode,
                 FPenPos};
    FSaved.push_back(std::move(s));
    return int(FSaved.size());
}

bool TCanvas::RestoreDC(int saved) {
    if (!FQt->Painter)
        return false;
    // Negative values count back from the top: with 3 states saved, -1 means 3 and -3 means 1.
    int index = saved < 0 ? int(FSaved.size()) + saved + 1 : saved;
    if (index < 1 || index > int(FSaved.size()))
        return false;
    SavedState s = FSaved[size_t(index - 1)];
    // The chosen state and every later one are dropped.
    FSaved.resize(size_t(index - 1));
    FQt->Painter->setTransform(s.transform);
    if (s.clipEnabled)
        SetClip(s.clip);
    else
        ClearClip();
    // Whoever drew in between (a parent painting into this context) may have left its own font.
    FFontSelected = false;
    FTextAlign = s.textAlign;
    FTextColor = s.textColor;
    FBkColor = s.bkColor;
    FBkMode = s.bkMode;
    FPenPos = s.penPos;
    return true;
}

// ---------------------------------------------------------------- block transfers

bool TCanvas::PatBlt(int x, int y, int w, int h, std::uint32_t rop) {
    if (!RequiredPainter())
        return false;
    // normalized turns a negative width or height into a positive one.
    QRect box = QRect(x, y, w, h).normalized();
    // Raster operations that read a source cannot be done here, so the call fails.
    if (RopUsesSource(rop))
        return false;
    SelectBrush();
    // A selected brush handle paints, as it does for FillRect.
    const bool solid = FBrushHandle || (FBrush->Style() == bsSolid && !FBrush->Bitmap());
    QColor brush = FBrushHandle ? QRef(FBrushHandle->Color) : Q(FBrush->Color());
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // The listed operations fill directly. Non-solid patterns and every other operation go to
    // RopBlt.
    switch (rop) {
    case PATCOPY:
        if (!solid)
            return RopBlt(box, nullptr, rop);
        break;
    case PATINVERT:
        if (!solid)
            return RopBlt(box, nullptr, rop);
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    case DSTINVERT: mode = QPainter::RasterOp_NotDestination; break;
    // BLACKNESS and WHITENESS fill in SourceOver whatever the brush is.
    case BLACKNESS: brush = Qt::black; break;
    case WHITENESS: brush = Qt::white; break;
    default: return RopBlt(box, nullptr, rop);
    }
    Changing();
    SetMode(FQt->Painter, mode);
    FQt->Painter->fillRect(box, brush);
    SetMode(FQt->Painter, QPainter::CompositionMode_SourceOver);
    Changed();
    return true;
}

bool TCanvas::StretchBlt(int x, int y, int w, int h, TCanvas* src, int sx, int sy, int sw, int sh,
                         std::uint32_t rop) {
    if (!RequiredPainter())
        return false;
    // Operations without a source are done by PatBlt on the destination box.
    if (!RopUsesSource(rop))
        return PatBlt(x, y, w, h, rop);
    // Negative extents mirror, as in GDI: the start column or row is inside, the end one outside,
    // so (x + w - 1, -w) mirrors into the same box as (x, w).
    bool flipH = (w < 0) != (sw < 0), flipV = (h < 0) != (sh < 0);
    QRect dst(w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, std::abs(w), std::abs(h));
    TQtImage part;
    // The copied part is stretched to dst when it is drawn.
    if (!SourcePart(src, sx, sy, sw, sh, part))
        return false;
    if (flipH || flipV)
        part = part.mirrored(flipH, flipV);
    // Source mode replaces the destination pixels outright for SRCCOPY.
    QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
    switch (rop) {
    case SRCCOPY: break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    // The brush colour is ANDed into the copied part, and the result is then drawn as a plain
    // copy. Only a plain solid brush takes this route.
    case MERGECOPY: {
        SelectBrush();
        if (FBrushHandle || FBrush->Style() != bsSolid || FBrush->Bitmap())
            return RopBlt(dst, &part, rop);
        QPainter p(&part);
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.fillRect(part.rect(), Q(FBrush->Color()));
        break;
    }
    default: return RopBlt(dst, &part, rop);
    }
    Changing();
    SetMode(FQt->Painter, mode);
    FQt->Painter->drawImage(dst, part);
    SetMode(FQt->Painter, QPainter::CompositionMode_SourceOver);
    Changed();
    return true;
}

// A copy of a source box (negative extents as in StretchBlt), in this canvas's colours: source and
// destination may be the same image, and copies between colour and monochrome convert as GDI does.
bool TCanvas::SourcePart(TCanvas* src, int sx, int sy, int sw, int sh, TQtImage& part) {
    if (!src || !src->RequiredPainter())
        return false;
    QImage* simg = TCanvasQt::Image(*src);
    if (!simg)
        return false;
    QRect srect(sw < 0 ? sx + sw + 1 : sx, sh < 0 ? sy + sh + 1 : sy, std::abs(sw), std::abs(sh));
    // The source box goes through the source's device transform, so it is read in that image's
    // pixels.
    srect = src->FQt->Painter->deviceTransform().mapRect(srect);
    // RGB32 lets the loops below read each pixel as one QRgb.
    part = simg->copy(srect).convertToFormat(QImage::Format_RGB32);
    // When both sides are colour or both are monochrome, the copy is used as it is.
    if (src->IsMonochrome() == IsMonochrome())
        return true;
    QRgb one, zero;
    QRgb key = 0;
    bool toMono = IsMonochrome();
    // From colour to monochrome: pixels equal to the source's background colour become white and
    // all others black. From monochrome to colour: white becomes the destination's background
    // colour and everything else its text colour.
    if (toMono) {
        src->SelectBrush();
        // Masked to 24 bits so the alpha byte is left out of the comparison.
        key = QRef(src->FBkColor).rgb() & 0xFFFFFFu;
        one = 0xFFFFFFFFu;
        zero = 0xFF000000u;
    } else {
        SelectBrush();
        // UpdateFont makes FTextColor follow the current font colour.
        UpdateFont();
        one = QRef(FBkColor).rgb();
        zero = QRef(FTextColor).rgb();
    }
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            QRgb p = line[x] & 0xFFFFFFu;
            line[x] = (toMono ? p == key : p == 0xFFFFFFu) ? one : zero;
        }
    }
    return true;
}

bool TCanvas::TransparentStretchBlt(int x, int y, int w, int h, TCanvas* src, int sx, int sy, int sw, int sh,
                                    TCanvas* mask, int mx, int my) {
    // Here the sizes must be positive and a mask is required.
    if (!RequiredPainter() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0 || !mask || !mask->RequiredPainter())
        return false;
    TQtImage part;
    if (!SourcePart(src, sx, sy, sw, sh, part))
        return false;
    QImage* mimg = TCanvasQt::Image(*mask);
    if (!mimg)
        return false;
    // The mask is read at the size of the source box, starting at (mx, my).
    QRect mrect = mask->FQt->Painter->deviceTransform().mapRect(QRect(mx, my, sw, sh));
    QImage m = mimg->copy(mrect).convertToFormat(QImage::Format_RGB32);
    part = part.convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < part.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(yy));
        const auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(yy));
        for (int xx = 0; xx < part.width(); ++xx)
            if ((ml[xx] & 0xFFFFFFu) != 0)
                line[xx] = 0;
    }
    Changing();
    SetMode(FQt->Painter, QPainter::CompositionMode_SourceOver);
    // SourceOver leaves the destination showing where the part was made transparent.
    FQt->Painter->drawImage(QRect(x, y, w, h), part);
    Changed();
    return true;
}

TPoint TCanvas::ViewportOrg() const {
    if (!FQt->Painter)
        return TPoint();
    // The origin is the translation of the painter's transform, cut to whole pixels.
    QTransform t = FQt->Painter->transform();
    return TPoint(int(t.dx()), int(t.dy()));
}

void TCanvas::SetViewportOrg(int x, int y) {
    // Replaces the whole transform with a translation, which drops any scale it held.
    if (RequiredPainter())
        FQt->Painter->setTransform(QTransform::fromTranslate(x, y));
}

bool TCanvas::BitBlt(int x, int y, int w, int h, TCanvas* src, int sx, int sy, std::uint32_t rop) {
    // The same transfer with the source box the size of the destination, so there is no stretch.
    return StretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* src, const TRect& source) {
    // Uses the canvas's copy mode as the raster operation.
    StretchBlt(dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top, source.Width(),
               source.Height(), FCopyMode);
}

void TCanvas::Draw(int x, int y, TGraphic* g) {
    if (!g || g->Empty() || !RequiredPainter())
        return;
    Changing();
    // The graphic draws itself at its own size at (x, y).
    g->DrawOn(this, Bounds(x, y, g->Width(), g->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* g) {
    if (!g || g->Empty() || !RequiredPainter())
        return;
    Changing();
    g->DrawOn(this, r);
    Changed();
}

// Classic 3-D borders: raised outer light/dark-shadow, raised inner highlight/shadow.
bool TCanvas::DrawEdge(TRect& r, unsigned edge, unsigned flags) {
    if (!RequiredPainter())
        return false;
    Changing();
    // Draws one ring: tl on the top and left, br on the bottom and right, then shrinks b by one
    // pixel on each side drawn. The top and left stop one pixel short, so the far corners get br.
    auto band = [&](TRect& b, TColor tl, TColor br, bool inner) {
        if (b.IsEmpty())
            return;
        // BF_MONO and BF_FLAT replace both colours of the ring.
        if (flags & BF_MONO)
            tl = br = inner ? clWindow : clWindowFrame;
        else if (flags & BF_FLAT)
            tl = br = inner ? clBtnFace : clBtnShadow;
        QColor a = Q(tl), z = Q(br);
        if (flags & BF_TOP)
            FQt->Painter->fillRect(QR(b.Left, b.Top, b.Right - 1, b.Top + 1), a);
        if (flags & BF_LEFT)
            FQt->Painter->fillRect(QR(b.Left, b.Top, b.Left + 1, b.Bottom - 1), a);
        if (flags & BF_BOTTOM)
            FQt->Painter->fillRect(QR(b.Left, b.Bottom - 1, b.Right, b.Bottom), z);
        if (flags & BF_RIGHT)
            FQt->Painter->fillRect(QR(b.Right - 1, b.Top, b.Right, b.Bottom), z);
        if (flags & BF_LEFT)
            ++b.Left;
        if (flags & BF_TOP)
            ++b.Top;
        if (flags & BF_RIGHT)
            --b.Right;
        if (flags & BF_BOTTOM)
            --b.Bottom;
    };
    TRect b = r;
    // The outer ring is drawn first, then the inner one inside it. BF_SOFT changes which colours
    // each ring gets.
    if (edge & BDR_RAISEDOUTER)
        band(b, (flags & BF_SOFT) ? clBtnHighlight : cl3DLight, cl3DDkShadow, false);
    else if (edge & BDR_SUNKENOUTER)
        band(b, (flags & BF_SOFT) ? cl3DDkShadow : clBtnShadow, clBtnHighlight, false);
    if (edge & BDR_RAISEDINNER)
        band(b, (flags & BF_SOFT) ? cl3DLight : clBtnHighlight, clBtnShadow, true);
    else if (edge & BDR_SUNKENINNER)
        band(b, (flags & BF_SOFT) ? clBtnShadow : cl3DDkShadow, cl3DLight, true);
    if ((flags & BF_MIDDLE) && !b.IsEmpty())
        FQt->Painter->fillRect(QR(b.Left, b.Top, b.Right, b.Bottom), Q(clBtnFace));
    // With BF_ADJUST, r comes back as the box left inside the rings.
    if (flags & BF_ADJUST)
        r = b;
    Changed();
    return true;
}

void Frame3D(TCanvas* c, TRect& r, TColor topColor, TColor bottomColor, int width) {
    TBrush* b = c->Brush();
    TColor oldColor = b->Color();
    TBrushStyle oldStyle = b->Style();
    // Each ring shrinks r by one pixel, so the caller gets the inside back. For r = (0, 0, 10, 10)
    // and width 2, r ends as (2, 2, 8, 8).
    for (int i = 0; i < width && !r.IsEmpty(); ++i) {
        // Top and left in the first colour; right and bottom (with both far corners) in the second.
        b->SetColor(topColor);
        c->FillRect(TRect(r.Left, r.Top, r.Right - 1, r.Top + 1));
        c->FillRect(TRect(r.Left, r.Top, r.Left + 1, r.Bottom - 1));
        b->SetColor(bottomColor);
        c->FillRect(TRect(r.Right - 1, r.Top, r.Right, r.Bottom));
        c->FillRect(TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
        InflateRect(r, -1, -1);
    }
    // The brush's colour and style are put back afterwards.
    b->SetColor(oldColor);
    b->SetStyle(oldStyle);
}

// ---------------------------------------------------------------- regions and free functions

HRGN CreateRectRgn(int l, int t, int r, int b) {
    // The caller owns the region and frees it with DeleteObject.
    auto* g = new TRegion;
    Order(l, t, r, b);
    g->r = QRegion(QR(l, t, r, b));
    return g;
}

HRGN CreateRectRgnIndirect(const TRect* r) { return CreateRectRgn(r->Left, r->Top, r->Right, r->Bottom); }

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    auto* g = new TRegion;
    Order(l, t, r, b);
    // The ellipse is the one inscribed in the box.
    g->r = QRegion(QR(l, t, r, b), QRegion::Ellipse);
    return g;
}

HRGN CreatePolygonRgn(const TPoint* pts, int count) {
    auto* g = new TRegion;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    // Filled odd-even, like Polygon. A count of 0 gives an empty region.
    g->r = QRegion(poly, Qt::OddEvenFill);
    return g;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    // RGN_COPY needs only a; every other mode needs b as well.
    if (!dst || !a || (mode != RGN_COPY && !b))
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND: dst->r = a->r & b->r; break;
    case RGN_OR: dst->r = a->r | b->r; break;
    case RGN_XOR: dst->r = a->r ^ b->r; break;
    case RGN_DIFF: dst->r = a->r - b->r; break;
    case RGN_COPY: dst->r = a->r; break;
    default: return RGN_ERROR;
    }
    return RegionType(dst->r);
}

bool PtInRegion(HRGN rgn, int x, int y) { return rgn && rgn->r.contains(QPoint(x, y)); }

int GetRgnBox(HRGN rgn, TRect* r) {
    if (!rgn || !r)
        return RGN_ERROR;
    QRect b = rgn->r.boundingRect();
    *r = rgn->r.isEmpty() ? TRect() : TRect(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    return RegionType(rgn->r);
}

bool DeleteObject(HRGN rgn) {
    // Deleting null does nothing, and the result is false.
    delete rgn;
    return rgn != nullptr;
}

// These wrappers answer RGN_ERROR for a null dc.
int SelectClipRgn(HDC dc, HRGN rgn) { return dc ? dc->SelectClipRgn(rgn) : RGN_ERROR; }
int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
    return dc ? dc->IntersectClipRect(l, t, r, b) : RGN_ERROR;
}
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
    return dc ? dc->ExcludeClipRect(l, t, r, b) : RGN_ERROR;
}

int DrawText(HDC dc, const char* text, int len, TRect* r, unsigned flags) {
    if (!dc || !text || !r)
        return 0;
    // A negative len means the text ends at its terminating null.
    std::string s = len < 0 ? std::string(text) : std::string(text, size_t(len));
    return dc->DrawText(s, *r, flags);
}

unsigned SetTextAlign(HDC dc, unsigned align) { return dc ? dc->SetTextAlign(align) : GDI_ERROR; }
// 0xFFFFFFFF is GDI's invalid-colour value, returned here for a null dc.
COLORREF SetTextColor(HDC dc, COLORREF c) { return dc ? dc->SetTextColor(c) : 0xFFFFFFFFu; }
COLORREF SetBkColor(HDC dc, COLORREF c) { return dc ? dc->SetBkColor(c) : 0xFFFFFFFFu; }
int SetBkMode(HDC dc, int mode) { return dc ? dc->SetBkMode(mode) : 0; }
int SaveDC(HDC dc) { return dc ? dc->SaveDC() : 0; }
bool RestoreDC(HDC dc, int saved) { return dc && dc->RestoreDC(saved); }

bool GetTextExtentPoint32(HDC dc, const char* text, int len, TSize* size) {
    // Unlike DrawText, a negative length is refused here.
    if (!dc || !text || !size || len < 0)
        return false;
    *size = dc->TextExtent(std::string(text, size_t(len)));
    return true;
}

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, std::uint32_t rop) {
    return dst && dst->BitBlt(x, y, w, h, src, sx, sy, rop);
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                std::uint32_t rop) {
    return dst && dst->StretchBlt(x, y, w, h, src, sx, sy, sw, sh, rop);
}

bool PatBlt(HDC dc, int x, int y, int w, int h, std::uint32_t rop) {
    return dc && dc->PatBlt(x, y, w, h, rop);
}

bool TransparentStretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                           HDC mask, int mx, int my) {
    return dst && dst->TransparentStretchBlt(x, y, w, h, src, sx, sy, sw, sh, mask, mx, my);
}

bool GetViewportOrgEx(HDC dc, TPoint* org) {
    if (!dc || !org)
        return false;
    *org = dc->ViewportOrg();
    return true;
}

bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
    if (!dc)
        return false;
    if (old)
        *old = dc->ViewportOrg();
    dc->SetViewportOrg(x, y);
    return true;
}

bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) {
    if (!dc)
        return false;
    TPoint o = dc->ViewportOrg();
    if (old)
        *old = o;
    dc->SetViewportOrg(o.x + dx, o.y + dy);
    return true;
}

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    if (!dc || !tm)
        return false;
    dc->GetTextMetrics(*tm);
    return true;
}

int GetClipBox(HDC dc, TRect* r) {
    // Fails when no painter is bound.
    if (!dc || !r || !dc->Handle() || !CanvasPainter(dc))
        return RGN_ERROR;
    *r = dc->ClipRect();
    QPainter* p = CanvasPainter(dc);
    if (!p->hasClipping())
        return SIMPLEREGION;
    return RegionType(p->clipRegion());
}

// The answers are fixed: dc is not used, and every other index gives 0.
int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return ScreenPixelsPerInch;
    default: return 0;
    }
}

HBRUSH CreateSolidBrush(COLORREF c) {
    auto* b = new TGdiBrush;
    // The top byte is cleared, so only the RGB part is kept.
    b->Color = c & 0xFFFFFF;
    return b;
}

HBRUSH SelectObject(HDC dc, HBRUSH b) { return dc ? dc->SelectBrushHandle(b) : nullptr; }

bool DeleteObject(HBRUSH b) {
    if (!b || b == &OwnBrush || b->Selected > 0)
        return false;
    delete b;
    return true;
}

int FillRect(HDC dc, const TRect* r, HBRUSH b) {
    if (!dc || !r || !b)
        return 0;
    // The brush is selected, used for the fill and then swapped back, so the canvas keeps its
    // earlier brush, OwnBrush included.
    HBRUSH old = dc->SelectBrushHandle(b);
    dc->FillRect(*r);
    dc->SelectBrushHandle(old);
    return 1;
}

bool Polygon(HDC dc, const TPoint* pts, int count) {
    if (!dc || !pts || count < 2)
        return false;
    // A polygon needs at least two points, checked above before the canvas is called.
    dc->Polygon(pts, count);
    return true;
}

bool Rectangle(HDC dc, int l, int t, int r, int b) {
    if (!dc)
        return false;
    dc->Rectangle(l, t, r, b);
    return true;
}
bool DrawEdge(HDC dc, TRect* r, unsigned edge, unsigned flags) {
    return dc && r && dc->DrawEdge(*r, edge, flags);
}

bool DrawFocusRect(HDC dc, const TRect* r) {
    if (!dc || !r)
        return false;
    dc->DrawFocusRect(*r);
    return true;
}
