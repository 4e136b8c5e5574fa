#include "controls/Ledlight.h"

#include "controls/PropertyBag.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

#include <array>

namespace pel::controls {

namespace {

QImage buildLed(const QColor& body, const QColor& rim)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(6, 6), 8);
    g.setColorAt(0, body.lighter(160));
    g.setColorAt(0.6, body);
    g.setColorAt(1, body.darker(150));
    p.setBrush(g);
    p.setPen(QPen(rim, 1));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QRectF(4.5, 4, 4, 3));
    return img;
}

} // namespace

const QImage& Ledlight::ledPicture(int color)
{
    static const std::array<QImage, 4> leds = {
        buildLed(QColor(64, 72, 64), QColor(40, 40, 40)),   // unlit
        buildLed(QColor(0, 200, 0), QColor(0, 90, 0)),      // green
        buildLed(QColor(240, 210, 0), QColor(120, 100, 0)), // yellow
        buildLed(QColor(230, 0, 0), QColor(110, 0, 0)),     // red
    };
    return leds[static_cast<std::size_t>(std::clamp(color, 0, 3))];
}

Ledlight::Ledlight(QWidget* parent)
    : ControlBase(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    pctGround_ = new QLabel(this);
    pctGround_->setObjectName(QStringLiteral("pctGround"));
    pctGround_->setGeometry(0, 0, kWidth, kHeight);
    pctGround_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    surface_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    surface_.fill(Qt::white);
    resize(kWidth, kHeight);
    color_ = Unlit; // a new light: stored directly
    DrawLed();
}

void Ledlight::setColor(int color)
{
    color_ = color;
    markChanged(QStringLiteral("Color"));
    DrawLed();
}

void Ledlight::DrawLed()
{
    if (color_ < Unlit || color_ > Red)
        return;
    surface_.fill(Qt::white);
    QPainter p(&surface_);
    p.drawImage(QRect(1, 1, 16, 16), ledPicture(color_));
    p.end();
    pctGround_->setPixmap(crispPixmap(surface_, pctGround_->devicePixelRatioF()));
}

void Ledlight::resizeEvent(QResizeEvent*)
{
    if (size() != QSize(kWidth, kHeight))
        resize(kWidth, kHeight);
}

void Ledlight::showEvent(QShowEvent*)
{
    DrawLed();
}

void Ledlight::readProperties(const PropertyBag& bag)
{
    setColor(bag.read(QStringLiteral("Color"), 0).toInt());
}

void Ledlight::writeProperties(PropertyBag& bag) const
{
    bag.write(QStringLiteral("Color"), color_, 0);
}

} // namespace pel::controls
