/*
 * Draws the panel into an off-screen image that paintEvent copies to the screen, while a child
 * label on top shows the caption. Most property setters store their value and go through
 * changed(), which announces it and then, unless FastDraw is on, has PaintPanel rebuild the image,
 * the label and the enabled state. Resizing, turning FastDraw off and reading a property bag call
 * PaintPanel directly. Clicks on the label pass through eventFilter into the same tracking as
 * clicks on the panel, so both areas give the same signals.
 */
#include "controls/FXPanel.h"

#include "controls/FontMap.h"
#include "controls/GdiCanvas.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pel::controls {

FXPanel::FXPanel(QWidget* parent)
    : ControlBase(parent)
{
    // Qt does not clear the background first, so paintEvent must cover the whole widget; the
    // surface is therefore kept at the widget's size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    lblCaption_ = new QLabel(this);
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    lblCaption_->setTextFormat(Qt::PlainText);
    lblCaption_->setWordWrap(true);
    lblCaption_->setAttribute(Qt::WA_TranslucentBackground);
    lblCaption_->setAutoFillBackground(false);
    lblCaption_->setGeometry(toPixels(100), toPixels(30), toPixels(1035), toPixels(225));
    // The label covers much of the panel and receives the mouse events there; the filter brings
    // them back to the panel.
    lblCaption_->installEventFilter(this);
    lblCaption_->hide();
    // The label and the font come before resize(), because resizeEvent leads to code that uses
    // both.
    font_ = defaultFont();
    resize(toPixels(2400), toPixels(600));
}

// Face and size are fixed, while the other traits, such as bold, come from the ambient font. This
// font lasts until setFont or readProperties, which falls back to the plain ambient font instead.
QFont FXPanel::defaultFont() const
{
    QFont f = ambientFont();
    f.setFamily(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(10);
    return f;
}

// Call it after the member is stored: listeners run first and can already read the new value, then
// the panel is painted. There is no test for equality, so assigning the same value also notifies
// and repaints.
void FXPanel::changed(const QString& key)
{
    markChanged(key);
    if (!fastDraw_)
        PaintPanel();
}

void FXPanel::setBackColor(std::uint32_t color)
{
    backColor_ = color;
    changed(QStringLiteral("Color"));
}
void FXPanel::setCaption(const QString& text)
{
    caption_ = text;
    changed(QStringLiteral("Caption"));
}
void FXPanel::setTag(const QVariant& tag)
{
    tag_ = tag;
    changed(QStringLiteral("Tag"));
}
void FXPanel::setGradient(bool on)
{
    gradient_ = on;
    changed(QStringLiteral("Gradient"));
}
void FXPanel::setRedAmount(int v)
{
    // The upper limit is 256, one above the largest colour value; DrawGradient caps the channel at
    // 255 when it builds the colour.
    red_ = std::clamp(v, 0, 256);
    changed(QStringLiteral("RedAmount"));
}
void FXPanel::setGreenAmount(int v)
{
    green_ = std::clamp(v, 0, 256);
    changed(QStringLiteral("GreenAmount"));
}
void FXPanel::setBlueAmount(int v)
{
    blue_ = std::clamp(v, 0, 256);
    changed(QStringLiteral("BlueAmount"));
}
void FXPanel::setColorStep(int v)
{
    colorStep_ = std::clamp(v, -10, 10);
    changed(QStringLiteral("ColorStep"));
}
void FXPanel::setTopToBottom(bool on)
{
    topToBottom_ = on;
    changed(QStringLiteral("TopToBottom"));
}
void FXPanel::setLightBorder(std::uint32_t c)
{
    lightBorder_ = c;
    changed(QStringLiteral("LightBorder"));
}
void FXPanel::setDarkBorder(std::uint32_t c)
{
    darkBorder_ = c;
    changed(QStringLiteral("DarkBorder"));
}
void FXPanel::setForeColor(std::uint32_t c)
{
    foreColor_ = c;
    changed(QStringLiteral("ForeColor"));
}
void FXPanel::setAlignment(int a)
{
    alignment_ = a;
    changed(QStringLiteral("Alignment"));
}
void FXPanel::setFont(const QFont& font)
{
    font_ = font;
    changed(QStringLiteral("Font"));
}
void FXPanel::setBorderStyle(int s)
{
    borderStyle_ = s;
    changed(QStringLiteral("BorderStyle"));
}

void FXPanel::setEnabled(bool on)
{
    enabled_ = on;
    changed(QStringLiteral("Enabled"));
}

void FXPanel::setResolution(int value)
{
    // -5 gives 10 and 300 gives 255. Zero is kept and makes DrawGradient draw no bands.
    resolution_ = value < 0 ? 10 : std::min(value, 255);
    changed(QStringLiteral("Resolution"));
}

// Turning it off paints once, which shows all the changes gathered meanwhile. Turning it on leaves
// the present picture in place.
void FXPanel::setFastDraw(bool on)
{
    fastDraw_ = on;
    markChanged(QStringLiteral("FastDraw"));
    if (!on)
        PaintPanel();
}

// Unlike the other setters, this one neither emits propertyChanged nor repaints. The text goes to
// the label, apart from the panel's own ToolTipText.
void FXPanel::setTip(const QString& text)
{
    tip_ = text;
    lblCaption_->setToolTip(text);
}

void FXPanel::Refresh()
{
    update();
    lblCaption_->update();
}

// Fills with the last solid colour painted, or with the initial surfaceBack_ if there was none. In
// gradient mode that colour stays visible wherever no band is drawn, as with a resolution of 0.
void FXPanel::clearSurface()
{
    if (surface_.size() != size())
        surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    surface_.fill(OleColor::toColor(surfaceBack_));
}

// Rebuilds everything from the stored properties, in layers: background, then border on the
// surface, with the caption in its label above. The fill must come before the border, which it
// would otherwise cover.
void FXPanel::PaintPanel()
{
    clearSurface();
    if (gradient_) {
        DrawGradient(red_, green_, blue_, topToBottom_, colorStep_);
    } else {
        surfaceBack_ = backColor_;
        surface_.fill(OleColor::toColor(surfaceBack_));
    }

    if (!caption_.isEmpty()) {
        lblCaption_->show();
        Qt::Alignment a = Qt::AlignLeft;
        if (alignment_ == AlignRight)
            a = Qt::AlignRight;
        else if (alignment_ == AlignCenter)
            a = Qt::AlignHCenter;
        lblCaption_->setAlignment(a | Qt::AlignTop);
        showCaptionText();
        // A label inside a disabled panel draws with the Disabled colour group. Giving all groups
        // the same colour lets enabled_ alone decide what is seen.
        QPalette pal = lblCaption_->palette();
        pal.setColor(QPalette::WindowText, // in every colour group
                     OleColor::toColor(enabled_ ? foreColor_ : OleColor::InactiveCaptionText));
        lblCaption_->setPalette(pal);
    } else {
        lblCaption_->hide();
    }

    // With FastDraw on, a new Enabled value waits until this call to reach the widget. Going
    // through setWidgetEnabled keeps the change from returning by widgetEnabledChanged and
    // starting another paint.
    setWidgetEnabled(enabled_);

    if (borderStyle_ == 1) {
        GdiCanvas canvas(surface_);
        const int w = toPixels(width() * double(kTwipsPerPixel));
        const int h = toPixels(height() * double(kTwipsPerPixel));
        // One twip rounds to 0 pixels, so the light lines lie on the outermost left column and top
        // row. The dark lines follow at w - 1 and h - 1 and win where they share a corner pixel
        // with the light ones.
        const int one = toPixels(1);
        const QColor light = OleColor::toColor(lightBorder_);
        const QColor dark = OleColor::toColor(darkBorder_);
        canvas.moveTo(one, h - 1);
        canvas.lineTo(one, one, light);
        canvas.moveTo(one, one);
        canvas.lineTo(w, one, light);
        canvas.moveTo(w - 1, one);
        canvas.lineTo(w - 1, h - 1, dark);
        canvas.moveTo(w - 1, h - 1);
        canvas.lineTo(one, h - 1, dark);
    }
    update();
}

void FXPanel::showCaptionText()
{
    // A caption that has room for one line only is elided, never wrapped into a
    // second line that the panel cuts.
    const QFont screen = FontMap::toScreen(font_);
    lblCaption_->setFont(screen);
    const QFontMetrics metrics(screen);
    // Room is measured from the label's top, 2 pixels down. With a line spacing of 12, a panel 20
    // pixels high has 18 left, less than 24, and elides; one 40 pixels high has 38 and wraps.
    const bool oneLine = height() - lblCaption_->y() < 2 * metrics.lineSpacing();
    lblCaption_->setWordWrap(!oneLine);
    lblCaption_->setText(oneLine ? metrics.elidedText(caption_, Qt::ElideRight, lblCaption_->width()) : caption_);
}

// Paints horizontal bands over the full width, starting with the given colour at the top or the
// bottom edge and changing each channel by `step` per band.
void FXPanel::DrawGradient(int r, int g, int b, bool topToBottom, int step)
{
    const int bands = resolution_;
    if (bands == 0)
        return;
    const double heightTwips = height() * double(kTwipsPerPixel);
    const int widthPx = width();
    // The band height is a whole number of twips: 40 pixels are 600 twips, and 600 / 63 = 9.52
    // gives 10. Band edges at 0, 10, 20 and 30 twips then fall on pixels 0, 1, 1 and 2.
    const int h = static_cast<int>(std::nearbyint(heightTwips / bands));
    // Positions are kept in full integers: tall panels do not overflow.
    long y1 = topToBottom ? 0 : static_cast<long>(std::nearbyint(heightTwips - h));
    long y2 = y1 + h;
    GdiCanvas canvas(surface_);
    // Runs once more than the number of bands, which helps to cover what rounding the band height
    // down leaves over.
    for (int band = 0; band <= bands; ++band) {
        const QColor c(std::min(r, 255), std::min(g, 255), std::min(b, 255));
        const int top = toPixels(double(y1));
        const int bottom = toPixels(double(y2));
        canvas.fillRect(GdiCanvas::fromEdges(0, top, widthPx, bottom), c);
        // A positive step darkens and a negative one brightens. A channel stops at 0 on the way
        // down; on the way up it may pass 255, since the colour above is capped: from 250 with
        // step -1 it shows 255 from the sixth band on.
        r -= step;
        g -= step;
        b -= step;
        if (r <= 0)
            r = 0;
        if (g <= 0)
            g = 0;
        if (b <= 0)
            b = 0;
        // Downwards, the next band starts where this one ends; upwards, it starts one height
        // higher. Neighbours share an edge in twips, so rounding to pixels opens no gap between
        // them.
        if (topToBottom)
            y1 = y2;
        else
            y1 = y1 - h;
        y2 = y1 + h;
    }
}

void FXPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_);
}

void FXPanel::resizeEvent(QResizeEvent*)
{
    // The label gives up 200 twips of width, about 7 pixels of margin on each side: 160 pixels
    // leave 147. Very narrow panels would go negative, hence the 0. This precedes PaintPanel,
    // which elides the caption to the label's width.
    lblCaption_->resize(std::max(0, toPixels(width() * double(kTwipsPerPixel) - 200)), height());
    PaintPanel();
}

// Comparing first leaves the property alone when only a parent was disabled: the panel's own
// state, which is what arrives here, still agrees with the one last painted.
void FXPanel::widgetEnabledChanged(bool on)
{
    // A caller that disables the control through QWidget goes through the property.
    if (on != enabled_)
        setEnabled(on);
}

// The base handler is not called, because it would ignore the event and pass it on to the parent.
void FXPanel::mousePressEvent(QMouseEvent* event)
{
    trackPress(event);
}

void FXPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (trackRelease(event))
        emit Click();
}

// The first press and release have already given a Click; the release that follows this event
// gives none.
void FXPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    trackDoubleClick(event);
    emit DblClick();
}

bool FXPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Event filters run before Qt discards mouse input for a disabled widget, so the enabled state
    // has to be tested here.
    if (watched == lblCaption_ && lblCaption_->isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: trackPress(static_cast<QMouseEvent*>(event)); return true;
        case QEvent::MouseButtonRelease:
            // The position is relative to the label, so the label is also the area to test
            // against. Returning true ends the delivery, and the panel's own handlers do not count
            // the same click again.
            if (trackRelease(static_cast<QMouseEvent*>(event), lblCaption_))
                emit Click();
            return true;
        case QEvent::MouseButtonDblClick:
            trackDoubleClick(static_cast<QMouseEvent*>(event));
            emit DblClick();
            return true;
        default: break;
        }
    }
    return ControlBase::eventFilter(watched, event);
}

// Goes through the setters, so stored values are clamped and announced like assigned ones.
void FXPanel::readProperties(const PropertyBag& bag)
{
    // Read first: a stored True spares a repaint for each property below. The closing PaintPanel
    // draws the result in either case.
    setFastDraw(bag.read(QStringLiteral("FastDraw"), false).toBool());
    setBackColor(OleColor::fromVariant(bag.read(QStringLiteral("Color"), OleColor::toVariant(0xC0C0C0)), 0xC0C0C0));
    setEnabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    setCaption(bag.read(QStringLiteral("Caption"), QString()).toString());
    setTag(bag.read(QStringLiteral("Tag"), QString()));
    setGradient(bag.read(QStringLiteral("Gradient"), false).toBool());
    setRedAmount(bag.read(QStringLiteral("RedAmount"), 0).toInt());
    setGreenAmount(bag.read(QStringLiteral("GreenAmount"), 0).toInt());
    setBlueAmount(bag.read(QStringLiteral("BlueAmount"), 0).toInt());
    setColorStep(bag.read(QStringLiteral("ColorStep"), -1).toInt());
    setTopToBottom(bag.read(QStringLiteral("TopToBottom"), false).toBool());
    setLightBorder(
        OleColor::fromVariant(bag.read(QStringLiteral("LightBorder"), OleColor::toVariant(0xFFFFFF)), 0xFFFFFF));
    setDarkBorder(
        OleColor::fromVariant(bag.read(QStringLiteral("DarkBorder"), OleColor::toVariant(0x808080)), 0x808080));
    setForeColor(OleColor::fromVariant(bag.read(QStringLiteral("ForeColor"), OleColor::toVariant(0)), 0));
    setAlignment(bag.read(QStringLiteral("Alignment"), 0).toInt());
    setResolution(bag.read(QStringLiteral("Resolution"), 63).toInt());
    setBorderStyle(bag.read(QStringLiteral("BorderStyle"), 1).toInt());
    setTip(bag.read(QStringLiteral("Tip"), QString()).toString());
    const QVariant f = bag.read(QStringLiteral("Font"), ambientFont());
    // A stored value that is not a font is replaced by the ambient font.
    setFont(f.canConvert<QFont>() ? f.value<QFont>() : ambientFont());
    PaintPanel();
}

// The last argument of each write repeats the default that readProperties uses for the same key;
// change the two together. The ambient font depends on the container at the time of the call.
void FXPanel::writeProperties(PropertyBag& bag) const
{
    bag.write(QStringLiteral("Color"), OleColor::toVariant(backColor_), OleColor::toVariant(0xC0C0C0));
    bag.write(QStringLiteral("Enabled"), enabled_, true);
    bag.write(QStringLiteral("Caption"), caption_, QString());
    bag.write(QStringLiteral("Tag"), tag_, QString());
    bag.write(QStringLiteral("Gradient"), gradient_, false);
    bag.write(QStringLiteral("RedAmount"), red_, 0);
    bag.write(QStringLiteral("GreenAmount"), green_, 0);
    bag.write(QStringLiteral("BlueAmount"), blue_, 0);
    bag.write(QStringLiteral("ColorStep"), colorStep_, -1);
    bag.write(QStringLiteral("TopToBottom"), topToBottom_, false);
    bag.write(QStringLiteral("LightBorder"), OleColor::toVariant(lightBorder_), OleColor::toVariant(0xFFFFFF));
    bag.write(QStringLiteral("DarkBorder"), OleColor::toVariant(darkBorder_), OleColor::toVariant(0x808080));
    bag.write(QStringLiteral("ForeColor"), OleColor::toVariant(foreColor_), OleColor::toVariant(0));
    bag.write(QStringLiteral("Alignment"), alignment_, 0);
    bag.write(QStringLiteral("Font"), font_, ambientFont());
    bag.write(QStringLiteral("Resolution"), resolution_, 63);
    bag.write(QStringLiteral("BorderStyle"), borderStyle_, 1);
    bag.write(QStringLiteral("FastDraw"), fastDraw_, false);
    bag.write(QStringLiteral("Tip"), tip_, QString());
}

} // namespace pel::controls
