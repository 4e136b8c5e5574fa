#include "controls/Seg.h"

#include "controls/PropertyBag.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace pel::controls {

namespace {

constexpr int kCell = 7;
constexpr int kRowHeight = 12;

// Segments a..g per cell 0..10 (digits, then the dash), bit 0 = a.
constexpr int kSegments[11] = {
    0b0111111, // 0 abcdef
    0b0000110, // 1 bc
    0b1011011, // 2 abdeg
    0b1001111, // 3 abcdg
    0b1100110, // 4 bcfg
    0b1101101, // 5 acdfg
    0b1111101, // 6 acdefg
    0b0000111, // 7 abc
    0b1111111, // 8 abcdefg
    0b1101111, // 9 abcdfg
    0b1000000, // dash g
};

QImage buildStrip()
{
    QImage strip(76, 23, QImage::Format_RGB32);
    strip.fill(Qt::black);
    const QColor dim(0, 64, 64);
    const QColor lit[2] = {QColor(0, 255, 255), QColor(255, 32, 0)};
    for (int row = 0; row < 2; ++row) {
        for (int cell = 0; cell < 11; ++cell) {
            const int ox = cell * kCell;
            const int oy = row * kRowHeight;
            auto seg = [&](int bit) { return (kSegments[cell] >> bit) & 1 ? lit[row] : dim; };
            for (int x = 1; x <= 4; ++x) {
                strip.setPixelColor(ox + x, oy + 0, seg(0));  // a
                strip.setPixelColor(ox + x, oy + 5, seg(6));  // g
                strip.setPixelColor(ox + x, oy + 10, seg(3)); // d
            }
            for (int y = 1; y <= 4; ++y) {
                strip.setPixelColor(ox + 5, oy + y, seg(1)); // b
                strip.setPixelColor(ox + 0, oy + y, seg(5)); // f
            }
            for (int y = 6; y <= 9; ++y) {
                strip.setPixelColor(ox + 5, oy + y, seg(2)); // c
                strip.setPixelColor(ox + 0, oy + y, seg(4)); // e
            }
        }
    }
    return strip;
}

} // namespace

const QImage& Seg::glyphStrip()
{
    static const QImage strip = buildStrip();
    return strip;
}

Seg::Seg(QWidget* parent)
    : ControlBase(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    pctGround_ = new QLabel(this);
    pctGround_->setObjectName(QStringLiteral("pctGround"));
    pctGround_->setGeometry(0, 0, kSurfaceWidth, kSurfaceHeight);
    pctGround_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    surface_ = QImage(kSurfaceWidth, kSurfaceHeight, QImage::Format_RGB32);
    resize(kSurfaceWidth, kSurfaceHeight);
    DrawDigits(value_);
}

void Seg::setValue(const QString& text)
{
    value_ = text;
    markChanged(QStringLiteral("Value"));
    DrawDigits(value_);
}

void Seg::setColor(int color)
{
    color_ = color;
    markChanged(QStringLiteral("Color"));
    DrawDigits(value_);
}

void Seg::setTip(const QString& text)
{
    pctGround_->setToolTip(text);
}

void Seg::DrawDigits(const QString& text)
{
    surface_.fill(Qt::black);
    const QImage& strip = glyphStrip();
    QPainter p(&surface_);
    for (qsizetype i = 1; i <= text.size(); ++i) {
        const QChar ch = text.at(i - 1);
        const int cell =
            ch == QLatin1Char('-') ? 10 : (ch >= QLatin1Char('0') && ch <= QLatin1Char('9') ? ch.digitValue() : 0);
        const int x = kCell * static_cast<int>(i);
        if (x >= kSurfaceWidth)
            break;
        // Only the part of the source cell that lies inside the strip is copied: the
        // red row's last line and any other row show black.
        const QRect source = QRect(cell * kCell, color_ * kRowHeight, kCell, kRowHeight).intersected(strip.rect());
        if (source.isEmpty())
            continue;
        p.drawImage(QPoint(x, source.top() - color_ * kRowHeight), strip, source);
    }
    p.end();
    pctGround_->setPixmap(crispPixmap(surface_, pctGround_->devicePixelRatioF()));
}

void Seg::readProperties(const PropertyBag& bag)
{
    const QString value = bag.read(QStringLiteral("Value"), QStringLiteral("---")).toString();
    const int color = static_cast<qint16>(bag.read(QStringLiteral("Color"), 0).toInt());
    setValue(value);
    setColor(color);
}

void Seg::writeProperties(PropertyBag& bag) const
{
    bag.write(QStringLiteral("Value"), value_, QStringLiteral("---"));
    bag.write(QStringLiteral("Color"), color_, 0);
}

} // namespace pel::controls
