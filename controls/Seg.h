#pragma once

#include "controls/ControlBase.h"

#include <QImage>

class QLabel;

namespace pel::controls {

class PropertyBag;

// A row of small seven-segment digits copied cell by cell from a glyph strip:
// "-" shows a dash, a digit itself, any other character 0. The first cell starts
// 7 pixels in; the drawing surface is 110 x 29 pixels whatever the control's size.
class Seg : public ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString Value READ value WRITE setValue)
    Q_PROPERTY(QString Tip READ tip WRITE setTip)

public:
    enum GlyphColor { Cyan = 0, Red = 1 };
    static constexpr int kSurfaceWidth = 110;
    static constexpr int kSurfaceHeight = 29;

    explicit Seg(QWidget* parent = nullptr);

    QString value() const { return value_; }
    void setValue(const QString& text);
    int color() const { return color_; }
    void setColor(int color);
    QString tip() const { return QString(); } // write only
    void setTip(const QString& text);

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    const QImage& surface() const { return surface_; }
    QLabel* ground() const { return pctGround_; }

    // The 76 x 23 glyph strip: eleven 7-pixel cells (digits 0 to 9, dash) in a
    // cyan row at y 0 and a red row at y 12.
    static const QImage& glyphStrip();

private:
    void DrawDigits(const QString& text);

    QLabel* pctGround_ = nullptr;
    QImage surface_;
    QString value_ = QStringLiteral("---");
    int color_ = Cyan;
};

} // namespace pel::controls
