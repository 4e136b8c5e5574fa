/*
 * Draws into a QImage that the canvas holds by reference, so every result lands in the caller's
 * image. Coordinates are logical pixels: single pixels go through putPixel, which fills a block of
 * device pixels, while filled rectangles, text and pictures use a short-lived QPainter. Two things
 * last between calls, the clip rectangle, where null means no clip, and the current position for
 * lines. Text is split by layoutLines and each line is then drawn by drawPrefixLine; measuring
 * uses the same helpers, so a CalcRect pass and the later drawing agree.
 */
#include "controls/GdiCanvas.h"

#include "controls/OleColor.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <cstdlib>

namespace pel::controls {

// QRect stores its last pixel inclusively, hence the -1: fromEdges(2, 2, 98, 38) has right() 97
// and width 96.
QRect GdiCanvas::fromEdges(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int GdiCanvas::scale() const
{
    // The ratio is rounded because putPixel fills whole blocks, so 1.5 counts as 2. The lower
    // limit of 1 keeps bounds() from dividing by zero.
    return std::max(1, qRound(image_.devicePixelRatio()));
}

QRect GdiCanvas::bounds() const
{
    return QRect(0, 0, image_.width() / scale(), image_.height() / scale());
}

bool GdiCanvas::inside(int x, int y) const
{
    return bounds().contains(x, y) && (clip_.isNull() || clip_.contains(x, y));
}

// Checks neither bounds nor clip, so callers must ask inside() first. The pixel is replaced, alpha
// included, not blended.
void GdiCanvas::putPixel(int x, int y, const QColor& color)
{
    const int s = scale();
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx)
            image_.setPixelColor(x * s + dx, y * s + dy, color);
}

void GdiCanvas::clear(const QColor& color)
{
    image_.fill(color);
}

void GdiCanvas::fillRect(const QRect& rect, const QColor& color)
{
    QRect r = rect.intersected(bounds());
    if (!clip_.isNull())
        r = r.intersected(clip_);
    if (r.isEmpty())
        return;
    QPainter p(&image_);
    // Source mode overwrites as putPixel does; the painter's default mode would blend a
    // translucent colour with what is already there.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, color);
}

void GdiCanvas::setPixel(int x, int y, const QColor& color)
{
    if (inside(x, y))
        putPixel(x, y, color);
}

QColor GdiCanvas::pixel(int x, int y) const
{
    // Reads the top left device pixel of the block and ignores the clip. Outside the image the
    // result is an invalid QColor.
    return bounds().contains(x, y) ? image_.pixelColor(x * scale(), y * scale()) : QColor();
}

void GdiCanvas::lineTo(int x, int y, const QColor& color)
{
    // Bresenham from the current position up to, not including, (x, y).
    int x0 = pos_.x();
    int y0 = pos_.y();
    const int dx = std::abs(x - x0);
    const int dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1;
    const int sy = y0 < y ? 1 : -1;
    // One error term serves all directions, with dy kept negative. From (0, 0) to (3, 1) it starts
    // at 3 - 1 = 2 and the loop sets (0, 0), (1, 0) and (2, 1), then stops on reaching (3, 1).
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        setPixel(x0, y0, color);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    // The next line starts on the pixel left out here, so chained lines paint each shared corner
    // once. A line of zero length paints nothing.
    pos_ = QPoint(x, y);
}

void GdiCanvas::drawEdge(QRect& rect, unsigned edge, unsigned flags)
{
    // Works on the caller's rect and shrinks it afterwards, which is how the inner layer comes to
    // lie inside the outer one.
    auto drawBorder = [&](const QColor& topLeft, const QColor& bottomRight) {
        const int l = rect.left();
        const int t = rect.top();
        const int r = rect.right() + 1;
        const int b = rect.bottom() + 1;
        if (r <= l || b <= t)
            return;
        // Top and left stop one pixel short, while right and bottom run the full length. The top
        // right and bottom left corners therefore belong to the bottomRight colour.
        if (flags & Top)
            for (int x = l; x < r - 1; ++x)
                setPixel(x, t, topLeft);
        if (flags & Left)
            for (int y = t; y < b - 1; ++y)
                setPixel(l, y, topLeft);
        if (flags & Right)
            for (int y = t; y < b; ++y)
                setPixel(r - 1, y, bottomRight);
        if (flags & Bottom)
            for (int x = l; x < r; ++x)
                setPixel(x, b - 1, bottomRight);
        rect.adjust((flags & Left) ? 1 : 0, (flags & Top) ? 1 : 0, (flags & Right) ? -1 : 0, (flags & Bottom) ? -1 : 0);
    };

    // Colours of one layer: the outer layer is the 3-D light/dark pair when raised
    // and the shadow/highlight pair when sunken; the inner layer the reverse pairs.
    auto layer = [&](bool outerLayer, bool raised) {
        // Mono is tested before Flat and wins when both are set.
        if (flags & Mono) {
            const QColor c = outerLayer ? OleColor::toColor(OleColor::WindowFrame) : OleColor::systemColor(5);
            drawBorder(c, c);
        } else if (flags & Flat) {
            const QColor c = OleColor::toColor(outerLayer ? OleColor::ButtonShadow : OleColor::ButtonFace);
            // Equality picks the 3-D light/dark pair for a raised outer or a sunken inner layer;
            // the other two combinations use highlight and shadow. Within the pair, raised decides
            // which colour goes to the top left.
            drawBorder(c, c);
        } else if (outerLayer == raised) {
            drawBorder(OleColor::toColor(raised ? OleColor::Light3D : OleColor::DarkShadow3D),
                       OleColor::toColor(raised ? OleColor::DarkShadow3D : OleColor::Light3D));
        } else {
            drawBorder(OleColor::toColor(raised ? OleColor::ButtonHighlight : OleColor::ButtonShadow),
                       OleColor::toColor(raised ? OleColor::ButtonShadow : OleColor::ButtonHighlight));
        }
    };
    const QRect original = rect;
    // If both the raised and the sunken bit of a layer are set, one layer is drawn, as raised.
    if (const unsigned outer = edge & (RaisedOuter | SunkenOuter))
        layer(true, (outer & RaisedOuter) != 0);
    if (const unsigned inner = edge & (RaisedInner | SunkenInner))
        layer(false, (inner & RaisedInner) != 0);
    // The rectangle was shrunk while drawing whatever the flags say, so without Adjust it has to
    // be put back.
    if (!(flags & Adjust))
        rect = original;
}

void GdiCanvas::drawFocusRect(const QRect& rect)
{
    const int l = rect.left();
    const int t = rect.top();
    const int r = rect.right() + 1;
    const int b = rect.bottom() + 1;
    if (r <= l || b <= t)
        return;
    auto invert = [&](int x, int y) {
        // The dots follow the parity of the canvas coordinates, not of the rectangle. Inversion
        // undoes itself (255 - (255 - 200) = 200), so no pixel may be visited twice in one call.
        if ((x + y) % 2 != 0 || !inside(x, y))
            return;
        const QColor c = pixel(x, y);
        putPixel(x, y, QColor(255 - c.red(), 255 - c.green(), 255 - c.blue(), c.alpha()));
    };
    for (int x = l; x < r; ++x) {
        invert(x, t);
        // In a rectangle one pixel high, top and bottom are the same row, and a second pass would
        // erase the dots. The column test below does the same for a width of one.
        if (b - 1 != t)
            invert(x, b - 1);
    }
    // The corner rows are left out because the loop above has already inverted them.
    for (int y = t + 1; y < b - 1; ++y) {
        invert(l, y);
        if (r - 1 != l)
            invert(r - 1, y);
    }
}

// The index refers to the returned text, and the last mark wins: "&Save && E&xit" becomes "Save &
// Exit" with index 8, the x. A single "&" at the very end is dropped and marks nothing; without a
// mark the index is -1.
QString GdiCanvas::stripPrefix(const QString& text, int* underlinedIndex)
{
    QString out;
    out.reserve(text.size());
    int underline = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            } else if (i + 1 < text.size()) {
                underline = static_cast<int>(out.size());
            }
            continue;
        }
        out += text[i];
    }
    if (underlinedIndex)
        *underlinedIndex = underline;
    return out;
}

QSize GdiCanvas::textSize(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

void GdiCanvas::drawPrefixLine(int x, int y, const QString& text, const QFont& font, const QColor& color, bool prefix)
{
    int underline = -1;
    const QString shown = prefix ? stripPrefix(text, &underline) : text;
    QPainter p(&image_);
    if (!clip_.isNull())
        p.setClipRect(clip_);
    p.setFont(font);
    p.setPen(color);
    const QFontMetrics fm(font);
    // The caller passes the top of the line, but QPainter places text by its baseline.
    const int baseline = y + fm.ascent();
    p.drawText(QPoint(x, baseline), shown);
    // The underline is painted by hand, placed after the width of the text before the marked
    // letter. The lower limits of 1 keep it visible and below the baseline when the font reports
    // zero.
    if (underline >= 0 && underline < shown.size()) {
        const int ux = x + fm.horizontalAdvance(shown.left(underline));
        const int uw = fm.horizontalAdvance(shown.mid(underline, 1));
        const int uy = baseline + std::max(1, fm.underlinePos());
        p.fillRect(QRect(ux, uy, std::max(1, uw), std::max(1, fm.lineWidth())), color);
    }
}

void GdiCanvas::drawStateText(int x, int y, const QString& text, const QFont& font, const QColor& color, bool disabled)
{
    if (disabled) {
        // The light copy goes first, one pixel down and right, so that the shadow copy covers it
        // and leaves a light rim. The passed colour is not used when disabled.
        drawPrefixLine(x + 1, y + 1, text, font, OleColor::toColor(OleColor::ButtonHighlight), true);
        drawPrefixLine(x, y, text, font, OleColor::toColor(OleColor::ButtonShadow), true);
    } else {
        drawPrefixLine(x, y, text, font, color, true);
    }
}

namespace {

// The width of `line` as drawn: without its "&" prefix marks when `prefix` is set.
int shownWidth(const QFontMetrics& fm, const QString& line, bool prefix)
{
    return fm.horizontalAdvance(prefix ? GdiCanvas::stripPrefix(line) : line);
}

// A line too wide for `width` loses its words from the end until the rest and an
// ellipsis fit; a first word that alone is too wide is cut letter by letter.
QString wordEllipsis(const QString& line, int width, const QFontMetrics& fm, bool prefix)
{
    auto measure = [&](const QString& s) { return shownWidth(fm, s, prefix); };
    if (measure(line) <= width)
        return line;
    const QString dots = QStringLiteral("...");
    QString kept = line;
    // Drops one word per round. At 10 pixels a character and a width of 120, "Open the file now"
    // (170) first tries "Open the file..." (160) and then returns "Open the..." (110).
    while (true) {
        const qsizetype space = kept.lastIndexOf(QLatin1Char(' '));
        if (space <= 0)
            break;
        kept = kept.left(space);
        while (kept.endsWith(QLatin1Char(' ')))
            kept.chop(1);
        if (!kept.isEmpty() && measure(kept + dots) <= width)
            return kept + dots;
    }
    // No shortened line with at least one whole word fitted. If not even one letter fits, the dots
    // are returned alone, even when they are wider than the width.
    kept = line.section(QLatin1Char(' '), 0, 0);
    while (!kept.isEmpty() && measure(kept + dots) > width)
        kept.chop(1);
    return kept + dots;
}

QStringList wrapWords(const QString& paragraph, int width, const QFontMetrics& fm, bool prefix)
{
    auto measure = [&](const QString& s) { return shownWidth(fm, s, prefix); };
    QStringList lines;
    // Splitting at each single space yields empty words for runs of spaces, and joining them again
    // keeps such runs inside a line.
    const QStringList words = paragraph.split(QLatin1Char(' '));
    QString current;
    for (const QString& word : words) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // The test for an empty line gives a word wider than the width a line of its own, uncut.
        // At 10 pixels a character and a width of 100, "one two three" becomes "one two" and
        // "three".
        if (!current.isEmpty() && measure(candidate) > width) {
            lines << current;
            current = word;
        } else {
            current = candidate;
        }
    }
    // Adding the last line unconditionally means an empty paragraph still gives one empty line, so
    // blank lines keep their height.
    lines << current;
    return lines;
}

} // namespace

QStringList GdiCanvas::layoutLines(const QString& text, int width, const QFont& font, unsigned format)
{
    const QFontMetrics fm(font);
    const bool prefix = !(format & NoPrefix);
    QStringList lines;
    if (format & SingleLine) {
        QString one = text;
        // The pair is replaced before the lone "\n"; the other order would leave a stray "\r" in
        // the line. This branch never wraps, even with WordBreak.
        one.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << one;
    } else {
        QString all = text;
        all.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString& paragraph : all.split(QLatin1Char('\n'))) {
            if (format & WordBreak)
                lines << wrapWords(paragraph, width, fm, prefix);
            else
                lines << paragraph;
        }
    }
    // Runs after wrapping, so it also shortens a single long word that wrapWords left too wide.
    if (format & WordEllipsis) {
        for (QString& line : lines)
            line = wordEllipsis(line, width, fm, prefix);
    }
    return lines;
}

int GdiCanvas::drawText(QRect& rect, const QString& text, const QFont& font, const QColor& color, unsigned format)
{
    const QFontMetrics fm(font);
    const bool prefix = !(format & NoPrefix);
    const int width = rect.width();
    const QStringList lines = layoutLines(text, width, font, format);
    const int lineHeight = fm.height();
    const int height = lineHeight * static_cast<int>(lines.size());

    if (format & CalcRect) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, shownWidth(fm, line, prefix));
        // With WordBreak the lines were wrapped to the given width, so that width stays as the
        // caller set it.
        if (!(format & WordBreak))
            rect.setWidth(widest);
        rect.setHeight(height);
        return height;
    }

    int y = rect.top();
    // Vertical alignment applies to SingleLine alone; other text starts at the top of the
    // rectangle.
    if (format & SingleLine) {
        if (format & BottomAlign)
            y = rect.bottom() + 1 - lineHeight;
        else if (format & VCenter)
            y = rect.top() + (rect.height() - lineHeight) / 2;
    }
    for (const QString& line : lines) {
        const int lineWidth = shownWidth(fm, line, prefix);
        int x = rect.left();
        // A line wider than the rectangle gets a negative offset, (100 - 120) / 2 = -10, and
        // sticks out on both sides. Only the canvas clip cuts it, not rect.
        if (format & Center)
            x = rect.left() + (width - lineWidth) / 2;
        drawPrefixLine(x, y, line, font, color, prefix);
        y += lineHeight;
    }
    return height;
}

void GdiCanvas::transparentBlit(const QImage& source, QPoint at, const QColor& key, const QRect& sourceRect)
{
    const QRect src = sourceRect.isNull() ? source.rect() : sourceRect.intersected(source.rect());
    const QImage s = source.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so a source pixel of the key colour is skipped whatever
    // its opacity.
    const QRgb keyRgb = key.rgb() & 0xFFFFFF;
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb px = s.pixel(src.left() + x, src.top() + y);
            if ((px & 0xFFFFFF) == keyRgb || qAlpha(px) == 0)
                continue;
            const int dx = at.x() + x;
            const int dy = at.y() + y;
            if (!inside(dx, dy))
                continue;
            if (qAlpha(px) == 255) {
                putPixel(dx, dy, QColor::fromRgb(px));
            } else {
                const QColor d = pixel(dx, dy);
                // Plain linear blend, with 0.5 added to round: red 200 at alpha 128 over red 100
                // gives 150. The result keeps the larger of the two alphas.
                const double a = qAlpha(px) / 255.0;
                putPixel(dx, dy,
                         QColor(int(qRed(px) * a + d.red() * (1 - a) + 0.5),
                                int(qGreen(px) * a + d.green() * (1 - a) + 0.5),
                                int(qBlue(px) * a + d.blue() * (1 - a) + 0.5), std::max(d.alpha(), qAlpha(px))));
            }
        }
    }
}

void GdiCanvas::paintSilhouette(const QImage& source, QPoint at, const QColor& color)
{
    // The background colour is read from pixel (0, 0), which a null image does not have.
    if (source.isNull())
        return;
    const QImage s = source.convertToFormat(QImage::Format_ARGB32);
    const QRgb keyPx = s.pixel(0, 0);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != keyPx)
                setPixel(at.x() + x, at.y() + y, color);
}

void GdiCanvas::drawImage(QPoint at, const QImage& source)
{
    QPainter p(&image_);
    if (!clip_.isNull())
        p.setClipRect(clip_);
    p.drawImage(at, source);
}

} // namespace pel::controls
