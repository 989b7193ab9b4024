// Text on TCanvas: the CP1251 and symbol-font mapping at the Qt boundary, text cells placed by
// SetTextAlign, and DrawText with the DT_ flags. GUI core.
#include "graphics.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>

#include "cp1251.h"
#include "graphics_qt.h"

namespace {

// Shaping a string costs more than drawing its glyphs, and a window draws the same words again and
// again: the glyphs of the strings drawn lately are kept per font, with the baseline at 0, shaped as
// drawText shapes them (one line, no wrapping, the painter's device and direction).
struct TShapeKey {
    // The font and text alone do not fix the glyphs: the same string shapes differently at another
    // DPI or layout direction, so both are part of the key.
    QFont font;
    QString text;
    int dpi;
    Qt::LayoutDirection direction;
    bool operator==(const TShapeKey&) const = default;
};

size_t qHash(const TShapeKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.font, k.text, k.dpi, int(k.direction));
}

struct TShaped {
    QList<QGlyphRun> runs;
    QRectF bounds; // of every glyph, from the baseline origin
};

// Returns the cached glyph runs for the painter's current font, device DPI and direction, shaping
// and storing them on a miss. DrawTextLine places them by adding its baseline point.
const TShaped& ShapedRuns(QPainter* p, const QString& s) {
    static QHash<TShapeKey, TShaped> cache;
    constexpr qsizetype kMaxStrings = 8192;
    const QFont& font = p->font();
    const TShapeKey key{font, s, p->device()->logicalDpiY(), p->layoutDirection()};
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // The cache is not trimmed entry by entry: once it holds 8192 strings it is emptied whole and
    // refills with what is drawn next.
    if (cache.size() >= kMaxStrings)
        cache.clear();
    QTextLayout layout(s, font, p->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(p->layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The line is placed with its top at 0, so each glyph's y is measured from the top of the
    // cell. The loop below shifts it up by the ascent to put the baseline at 0.
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    TShaped shaped{layout.glyphRuns(), {}};
    for (QGlyphRun& run : shaped.runs) {
        QList<QPointF> at = run.positions();
        for (QPointF& q : at)
            q.ry() -= line.ascent();
        run.setPositions(at);
        // Bounds are collected after the shift, so they too are relative to the baseline.
        // DrawTextLine compares them with the clip box.
        shaped.bounds |= run.boundingRect();
    }
    return *cache.insert(key, shaped);
}

} // namespace

// ---------------------------------------------------------------- text

std::u16string FontText(const TFont& f, const std::string& text) {
    // For the two symbol faces each byte is first taken through CP1251, then replaced by the table
    // entry whose code matches it. Bytes with no entry keep their CP1251 character.
    if (f.IsWingdings() || f.IsMarlett()) {
        struct Glyph {
            unsigned char code;
            char16_t u;
        };
        static const Glyph kWingdings[] = {
            {0xA8, u'\u2610'}, {0xFE, u'\u2611'}, {0xFD, u'\u2612'}, {0xFC, u'\u2713'},
            {0xFB, u'\u2717'}, {0x6C, u'\u25CF'}, {0x6E, u'\u25A0'}, {0x6F, u'\u25A1'},
        };
        static const Glyph kMarlett[] = {
            {'r', u'\u2715'}, {'0', u'\u2581'}, {'1', u'\u25A1'}, {'2', u'\u2750'}, {'3', u'\u25C2'},
            {'4', u'\u25B8'}, {'5', u'\u25B4'}, {'6', u'\u25BE'}, {'a', u'\u2713'}, {'h', u'\u2026'},
            {'n', u'\u25CF'}, {'u', u'\u25BE'}, {'t', u'\u25B4'},
        };
        const Glyph* map = f.IsWingdings() ? kWingdings : kMarlett;
        size_t n = f.IsWingdings() ? std::size(kWingdings) : std::size(kMarlett);
        std::u16string out;
        for (unsigned char ch : text) {
            char16_t u = char16_t(Cp1251ToUnicode(ch));
            for (size_t i = 0; i < n; ++i)
                if (map[i].code == ch)
                    u = map[i].u;
            out += u;
        }
        return out;
    }
    return Cp1251ToUtf16(text);
}

QString ToQString(const std::string& s) {
    std::u16string u = Cp1251ToUtf16(s);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}

std::string FromQString(const QString& s) {
    // Goes the other way from ToQString: the QString's UTF-16 units are viewed in place and
    // narrowed to CP1251 by Utf16ToCp1251.
    return Utf16ToCp1251(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())));
}

// Unlike ToQString, this maps by the drawing font, so the symbol-face tables apply to text drawn
// or measured on this canvas.
TQtString TCanvas::ToQt(const std::string& text) const {
    std::u16string u = FontText(DrawFont(), text);
    return QString::fromUtf16(u.data(), qsizetype(u.size()));
}

// Measuring needs no painter: a canvas without a device still knows its font.
TSize TCanvas::TextExtent(const std::string& text) {
    RequiredPainter();
    SelectFont();
    // Width comes from the resolved font's cached advance and height from the selected metrics, so
    // the size is the text's cell and not its ink.
    return TSize(DrawFont().Resolved().Advance(ToQt(text)), FQt->Metrics->height());
}

// Draws one line of text whose cell's top-left is (x, y) (after alignment), in the text colour,
// on the background colour when the mode is opaque.
void TCanvas::DrawTextLine(int x, int y, const TQtString& s, int width, bool opaque, const TQtRect* clip) {
    // The caller passes the cell's top, and the glyphs are placed on the baseline one ascent below
    // it.
    const QPointF baseline(x, y + FQt->Metrics->ascent());
    const QFont& font = FQt->Painter->font();
    // Glyph runs leave underline and strike-out out: such text is drawn as the painter draws it.
    const bool lines = font.underline() || font.strikeOut();
    const TShaped* shaped = lines ? nullptr : &ShapedRuns(FQt->Painter, s);
    // Glyphs that lie inside the clip box need no clipping.
    const bool clipped =
        clip && !(shaped && !opaque && QRectF(*clip).contains(shaped->bounds.translated(baseline)));
    if (clipped) {
        FQt->Painter->save();
        FQt->Painter->setClipRect(*clip, Qt::IntersectClip);
    }
    if (opaque)
        FQt->Painter->fillRect(QRect(x, y, width, FQt->Metrics->height()), QRef(FBkColor));
    FQt->Painter->setPen(QRef(FTextColor));
    if (shaped) {
        for (const QGlyphRun& run : shaped->runs)
            FQt->Painter->drawGlyphRun(baseline, run);
    } else {
        FQt->Painter->drawText(baseline, s);
    }
    if (clipped)
        FQt->Painter->restore();
}

// Where the cell's top-left lies from the reference point that SetTextAlign names.
void TCanvas::AlignOffset(int width, int& ox, int& oy) const {
    ox = oy = 0;
    // Masking with TA_CENTER keeps the horizontal bits. For example, width 40 gives ox -40 for
    // TA_RIGHT, -20 for TA_CENTER, and 0 for left.
    switch (FTextAlign & TA_CENTER) {
    case TA_RIGHT: ox = -width; break;
    case TA_CENTER: ox = -width / 2; break;
    default: break;
    }
    // The TA_BASELINE mask keeps the vertical bits. The top of the cell is the default and needs
    // no offset.
    switch (FTextAlign & TA_BASELINE) {
    case TA_BASELINE: oy = -FQt->Metrics->ascent(); break;
    case TA_BOTTOM: oy = -FQt->Metrics->height(); break;
    default: break;
    }
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (!RequiredPainter())
        return;
    Changing();
    SelectFont();
    SelectBrush();
    QString s = ToQt(text);
    int w = DrawFont().Resolved().Advance(s);
    bool updateCp = (FTextAlign & TA_UPDATECP) != 0;
    // With TA_UPDATECP the x and y arguments are ignored and the current pen position is the
    // reference point.
    if (updateCp) {
        x = FPenPos.x;
        y = FPenPos.y;
    }
    int ox, oy;
    AlignOffset(w, ox, oy);
    // Orientation is in tenths of a degree, counter-clockwise. For example, 900 rotates by -90 in
    // Qt's y-down frame, so the text runs upward. Alignment offsets apply in the turned frame
    // about (x, y).
    if (DrawFont().Orientation() != 0) {
        FQt->Painter->save();
        FQt->Painter->translate(x, y);
        FQt->Painter->rotate(-DrawFont().Orientation() / 10.0);
        DrawTextLine(ox, oy, s, w, FBkMode == OPAQUE, nullptr);
        FQt->Painter->restore();
    } else {
        DrawTextLine(x + ox, y + oy, s, w, FBkMode == OPAQUE, nullptr);
    }
    if (updateCp)
        FPenPos.x = (FTextAlign & TA_CENTER) == TA_RIGHT ? x - w : x + w;
    else
        FPenPos = TPoint(x + w, y);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    if (!RequiredPainter())
        return;
    Changing();
    SelectFont();
    SelectBrush();
    TQtRect box = QR(r.Left, r.Top, r.Right, r.Bottom);
    // The box is filled with the background colour whenever the brush is not clear, whatever the
    // background mode is.
    if (FBrush->Style() != bsClear)
        FQt->Painter->fillRect(box, QRef(FBkColor));
    QString s = ToQt(text);
    // Measuring costs as much as drawing: only a right or centred reference point needs the width.
    int ox, oy;
    AlignOffset((FTextAlign & TA_CENTER) ? DrawFont().Resolved().Advance(s) : 0, ox, oy);
    DrawTextLine(x + ox, y + oy, s, 0, false, &box);
    Changed();
}

void TCanvas::GetTextMetrics(TEXTMETRIC& tm) {
    RequiredPainter();
    SelectFont();
    const TFont& font = DrawFont();
    const QFont& f = font.QtFont();
    tm = TEXTMETRIC();
    tm.tmHeight = FQt->Metrics->height();
    tm.tmAscent = FQt->Metrics->ascent();
    tm.tmDescent = FQt->Metrics->descent();
    // Without a pixel size the em is taken as the full height, which makes the internal leading 0.
    // For example, height 16 with pixel size 13 gives 3.
    int em = f.pixelSize() > 0 ? f.pixelSize() : tm.tmHeight;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
    tm.tmExternalLeading = std::max(0, FQt->Metrics->leading());
    tm.tmAveCharWidth = FQt->Metrics->averageCharWidth();
    tm.tmMaxCharWidth = FQt->Metrics->maxWidth();
    tm.tmWeight = font.Style().Contains(fsBold) ? 700 : 400;
    tm.tmItalic = font.Style().Contains(fsItalic);
    tm.tmUnderlined = font.Style().Contains(fsUnderline);
    tm.tmStruckOut = font.Style().Contains(fsStrikeOut);
    FaceTraits(font, tm.tmPitchAndFamily, tm.tmCharSet);
}

unsigned TCanvas::SetTextAlign(unsigned align) {
    unsigned old = FTextAlign;
    FTextAlign = align;
    return old;
}

COLORREF TCanvas::SetTextColor(COLORREF c) {
    // The font is selected only when a painter exists.
    if (FQt->Painter)
        SelectFont();
    COLORREF old = FTextColor;
    // Only the low 24 bits, the RGB part, are kept.
    FTextColor = c & 0xFFFFFF;
    return old;
}

COLORREF TCanvas::SetBkColor(COLORREF c) {
    SelectBrush();
    COLORREF old = FBkColor;
    FBkColor = c & 0xFFFFFF;
    return old;
}

int TCanvas::SetBkMode(int mode) {
    SelectBrush();
    int old = FBkMode;
    // Modes other than TRANSPARENT and OPAQUE leave the mode unchanged, but the old mode is still
    // returned.
    if (mode == TRANSPARENT || mode == OPAQUE)
        FBkMode = mode;
    return old;
}

// ---------------------------------------------------------------- DrawText

namespace {

struct TextLine {
    QString text;
    int underline = -1; // index of the character after a single '&'
};

// Removes '&' prefixes ("&&" is a literal ampersand) and notes the underlined character.
TextLine StripPrefix(const QString& s, bool keepPrefix) {
    TextLine out;
    if (keepPrefix) {
        out.text = s;
        return out;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'&') {
            if (i + 1 < s.size() && s[i + 1] == u'&') {
                out.text += u'&';
                ++i;
                continue;
            }
            if (i + 1 < s.size())
                out.underline = int(out.text.size());
            continue;
        }
        out.text += s[i];
    }
    return out;
}

} // namespace

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned flags) {
    // DT_CALCRECT only measures, so it goes on without a painter.
    if (!RequiredPainter() && !(flags & DT_CALCRECT))
        return 0;
    SelectFont();
    SelectBrush();
    const QFontMetrics& fm = *FQt->Metrics;
    const TResolvedFont& font = DrawFont().Resolved();
    const int lineH = fm.height() + ((flags & DT_EXTERNALLEADING) ? fm.leading() : 0);
    // Tab stops are every 8 average character widths. The max(1) keeps the stop width above 0 for
    // the divisions below.
    const int tabW = 8 * std::max(1, fm.averageCharWidth());
    auto width = [&](const QString& s) {
        if (!(flags & DT_EXPANDTABS) || !s.contains(u'\t'))
            return font.Advance(s);
        // Each tab moves to the next stop; the text before the first one starts at 0.
        const QStringList parts = s.split(u'\t');
        int w = 0;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i)
                w = (w / tabW + 1) * tabW;
            w += font.Advance(parts[i]);
        }
        return w;
    };

    QString all = ToQt(text);
    std::vector<TextLine> lines;
    {
        QStringList raw;
        if (flags & DT_SINGLELINE) {
            QString one = all;
            // With DT_SINGLELINE line breaks are removed, not turned into spaces, so the text on
            // either side runs together.
            one.remove(u'\r');
            one.remove(u'\n');
            raw << one;
        } else {
            // CRLF is folded first, so it counts as one break and not two.
            all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            all.replace(u'\r', u'\n');
            raw = all.split(u'\n');
        }
        const int maxW = r.Width();
        for (const QString& para : raw) {
            TextLine tl = StripPrefix(para, flags & DT_NOPREFIX);
            if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE) || width(tl.text) <= maxW) {
                lines.push_back(tl);
                continue;
            }
            // Break at spaces; a word wider than the box stays whole on its own line.
            QString rest = tl.text;
            int under = tl.underline;
            while (!rest.isEmpty()) {
                qsizetype cut = rest.size();
                if (width(rest) > maxW) {
                    qsizetype best = -1;
                    // Keeps the last space at which the text before it still fits. Every prefix is
                    // measured, which the cached advances make cheaper.
                    for (qsizetype i = 1; i < rest.size(); ++i)
                        if (rest[i] == u' ' && width(rest.left(i)) <= maxW)
                            best = i;
                    if (best < 0) {
                        best = rest.indexOf(u' ');
                        if (best < 0)
                            best = rest.size();
                    }
                    cut = best;
                }
                TextLine part;
                part.text = rest.left(cut);
                // The mark stays only on the piece that holds its character.
                if (under >= 0 && under < cut)
                    part.underline = under;
                lines.push_back(part);
                qsizetype skip = cut;
                // Spaces at the break are dropped, so the next line does not start with them.
                while (skip < rest.size() && rest[skip] == u' ')
                    ++skip;
                // The mark is moved into the coordinates of the remaining text. A negative result
                // means it was already placed and is ignored from then on.
                under = under >= 0 ? int(under - skip) : -1;
                rest = rest.mid(skip);
            }
        }
    }
    // Splitting an empty string still yields one empty line. Clearing it makes empty text measure
    // and draw as zero lines.
    if (text.empty())
        lines.clear();

    int maxLine = 0;
    for (const TextLine& l : lines)
        maxLine = std::max(maxLine, width(l.text));
    const int total = int(lines.size()) * lineH;

    if (flags & DT_CALCRECT) {
        // The rectangle takes the width of the widest line before any ellipsis and the height of
        // all lines. The height is returned.
        r.Right = r.Left + maxLine;
        r.Bottom = r.Top + total;
        return total;
    }

    int y = r.Top;
    if (flags & DT_SINGLELINE) {
        // Vertical placement applies only to single lines. For example, Top 10, Bottom 30 and
        // lineH 14 give y = (40 - 14) / 2 = 13.
        if (flags & DT_VCENTER)
            y = (r.Top + r.Bottom - lineH) / 2;
        else if (flags & DT_BOTTOM)
            y = r.Bottom - lineH;
    }
    Changing();
    TQtRect box = QR(r.Left, r.Top, r.Right, r.Bottom);
    const TQtRect* clip = (flags & DT_NOCLIP) ? nullptr : &box;
    const bool opaque = FBkMode == OPAQUE;
    for (const TextLine& l : lines) {
        QString s = l.text;
        if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
            s = fm.elidedText(s, (flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, r.Width());
        int w = width(s);
        int x = r.Left;
        if (flags & DT_CENTER)
            x = (r.Left + r.Right - w) / 2;
        else if (flags & DT_RIGHT)
            x = r.Right - w;
        // Each tab-separated piece is drawn at its own stop, measured from the line's x the same
        // way the width lambda measures it.
        if ((flags & DT_EXPANDTABS) && s.contains(u'\t')) {
            const QStringList parts = s.split(u'\t');
            int px = 0;
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i)
                    px = (px / tabW + 1) * tabW;
                int pw = font.Advance(parts[i]);
                DrawTextLine(x + px, y, parts[i], pw, opaque, clip);
                px += pw;
            }
        } else {
            DrawTextLine(x, y, s, w, opaque, clip);
        }
        // The index is checked against the drawn string, because an ellipsis can make the line
        // shorter than the index.
        if (l.underline >= 0 && !(flags & DT_HIDEPREFIX) && l.underline < s.size()) {
            int ux = x + font.Advance(s.left(l.underline));
            int uw = font.Advance(s.mid(l.underline, 1));
            // The bar is one pixel high, at least one pixel below the baseline.
            int uy = y + fm.ascent() + std::max(1, fm.underlinePos());
            // With clipping, the bar is drawn only when its starting point lies in the box.
            if (!clip || box.contains(QPoint(ux, uy)))
                FQt->Painter->fillRect(QRect(ux, uy, uw, 1), QRef(FTextColor));
        }
        y += lineH;
    }
    Changed();
    // The result is the first line's offset from the top plus the text's height. For example, the
    // centred case above gives 13 - 10 + 14 = 17.
    return (y - lineH * int(lines.size())) - r.Top + total;
}
