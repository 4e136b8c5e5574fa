/*
 * Holds the mechanics that the self-drawn controls share: unit conversion, sharp pictures and
 * surfaces, enabled-state syncing and click tracking. A derived control passes its mouse events to
 * the track methods, which keep their state between press and release. setWidgetEnabled and
 * changeEvent work as a pair, so that the control's own change is told apart from one made from
 * outside.
 */
#include "controls/ControlBase.h"

#include "controls/ControlAccessibility.h"
#include "controls/FontMap.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace pel::controls {

ControlBase::ControlBase(QWidget* parent)
    : QWidget(parent)
{
    FontMap::installSubstitutions();
    installControlAccessibility();
}

// Rounds to the nearest pixel, halves away from zero: 100 twips give 7 pixels, 1 twip gives 0.
int ControlBase::toPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QFont ControlBase::ambientFont() const
{
    return FontMap::ambientFont(parentWidget());
}

QPixmap ControlBase::crispPixmap(const QImage& picture, qreal ratio)
{
    // Rounding up keeps the blocks whole: a ratio of 1.25 gives 2, and 2.5 gives 3. Setting the
    // same number as the device pixel ratio keeps the picture's logical size.
    const int scale = std::max(2, static_cast<int>(std::ceil(ratio)));
    QPixmap pixmap =
        QPixmap::fromImage(picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

void ControlBase::fitSurface(QImage& surface) const
{
    // The surface has the device's resolution: drawing stays sharp on any screen.
    const qreal ratio = std::max<qreal>(1, std::round(devicePixelRatioF()));
    const QSize s = size().expandedTo(QSize(1, 1));
    if (surface.size() != s * ratio || surface.devicePixelRatio() != ratio) {
        // A new image has undefined pixels, so the caller must draw all of it.
        surface = QImage(s * ratio, QImage::Format_ARGB32_Premultiplied);
        surface.setDevicePixelRatio(ratio);
    }
}

void ControlBase::setWidgetEnabled(bool on)
{
    // Qt delivers EnabledChange inside setEnabled, so the flag is up exactly while changeEvent
    // must stay silent.
    syncingEnabled_ = true;
    QWidget::setEnabled(on);
    syncingEnabled_ = false;
}

void ControlBase::changeEvent(QEvent* event)
{
    // WA_ForceDisabled is the widget's own state; a control that is disabled just through its
    // parent still reports true.
    if (event->type() == QEvent::EnabledChange && !syncingEnabled_)
        widgetEnabledChanged(!testAttribute(Qt::WA_ForceDisabled));
    QWidget::changeEvent(event);
}

void ControlBase::trackPress(const QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
        afterDoubleClick_ = false;
    }
}

void ControlBase::trackDoubleClick(const QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftDown_ = true;
        afterDoubleClick_ = true;
    }
}

// The state is cleared before the test, so a release outside also ends the sequence. The event
// position must be in the coordinates of `area`.
bool ControlBase::trackRelease(const QMouseEvent* event, const QWidget* area)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const bool wasDown = leftDown_;
    const bool afterDouble = afterDoubleClick_;
    leftDown_ = false;
    afterDoubleClick_ = false;
    const QWidget* w = area ? area : this;
    return wasDown && !afterDouble && w->rect().contains(event->position().toPoint());
}

} // namespace pel::controls
