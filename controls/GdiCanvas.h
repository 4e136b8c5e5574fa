#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace pel::controls {

// The drawing primitives that the self-drawn controls are written against, over a
// retained QImage: three-dimensional edges, the dotted focus frame, text with "&"
// access-key prefixes (plain or embossed as disabled), formatted text in a
// rectangle, lines that leave out their end point, colour-keyed transparent copies
// and one-colour silhouettes, all clipped to an optional rectangle.
//
// Rectangles follow the usual raster convention: right and bottom are exclusive
// (QRect is built with QRect(QPoint(l, t), QPoint(r - 1, b - 1)) or fromEdges()).
class GdiCanvas {
public:
    // Edge kinds and flags of drawEdge().
    enum : unsigned {
        RaisedOuter = 1,
        SunkenOuter = 2,
        RaisedInner = 4,
        SunkenInner = 8,
        EdgeRaised = RaisedOuter | RaisedInner,
        EdgeSunken = SunkenOuter | SunkenInner,
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
        Rect = 15,
        Adjust = 0x2000,
        Flat = 0x4000,
        Mono = 0x8000,
    };
    // Text format flags of drawText().
    enum : unsigned {
        Center = 0x1,
        VCenter = 0x4,
        BottomAlign = 0x8,
        WordBreak = 0x10,
        SingleLine = 0x20,
        CalcRect = 0x400,
        NoPrefix = 0x800,
        WordEllipsis = 0x40000,
    };

    explicit GdiCanvas(QImage& target)
        : image_(target)
    {
    }

    static QRect fromEdges(int left, int top, int right, int bottom);

    QImage& image() { return image_; }
    void clear(const QColor& color);
    void fillRect(const QRect& rect, const QColor& color);
    void setPixel(int x, int y, const QColor& color);
    QColor pixel(int x, int y) const;

    void setClipRect(const QRect& rect) { clip_ = rect; }
    void clearClip() { clip_ = QRect(); }

    // Lines: the current position moves to the end point, which is not drawn.
    void moveTo(int x, int y) { pos_ = QPoint(x, y); }
    void lineTo(int x, int y, const QColor& color);

    // Draws the edge kinds of `edge` on the sides of `flags`; with Adjust, `rect`
    // shrinks by the width of what was drawn.
    void drawEdge(QRect& rect, unsigned edge, unsigned flags);
    // The dotted focus frame, drawn by inverting every other pixel of the outline.
    void drawFocusRect(const QRect& rect);

    // Text with access-key prefixes: "&x" underlines x, "&&" is one "&".
    static QString stripPrefix(const QString& text, int* underlinedIndex = nullptr);
    static QSize textSize(const QString& text, const QFont& font); // raw text, one line
    // Draws prefix text with its top left at (x, y); disabled text is embossed in the
    // button highlight and shadow colours.
    void drawStateText(int x, int y, const QString& text, const QFont& font, const QColor& color, bool disabled);
    // Formats `text` in `rect` with the flags above. Returns the text's height; with
    // CalcRect nothing is drawn and `rect` gets the measured bottom (and width
    // without WordBreak).
    int drawText(QRect& rect, const QString& text, const QFont& font, const QColor& color, unsigned format);
    // The lines that drawText() shows for `text` in a rectangle `width` pixels wide:
    // broken at line breaks, wrapped at words with WordBreak, and with WordEllipsis
    // a line too wide keeps the words that fit followed by "...".
    static QStringList layoutLines(const QString& text, int width, const QFont& font, unsigned format);

    // Copies `source` (the part `sourceRect`, all of it when null) to `at`, leaving
    // out the pixels of colour `key`; translucent pixels are blended.
    void transparentBlit(const QImage& source, QPoint at, const QColor& key, const QRect& sourceRect = QRect());
    // Paints in `color` every pixel of `source` that differs from its top-left pixel.
    void paintSilhouette(const QImage& source, QPoint at, const QColor& color);
    // Copies `source` at its own size, blending translucent pixels.
    void drawImage(QPoint at, const QImage& source);

private:
    // Device pixels per pixel of the image (its device pixel ratio, at least 1):
    // every pixel operation covers that many device pixels each way, and text and
    // pictures are drawn at the device's full resolution.
    int scale() const;
    QRect bounds() const; // the image in pixels
    void putPixel(int x, int y, const QColor& color);

    bool inside(int x, int y) const;
    void drawPrefixLine(int x, int y, const QString& text, const QFont& font, const QColor& color, bool prefix);

    QImage& image_;
    QRect clip_;
    QPoint pos_;
};

} // namespace pel::controls
