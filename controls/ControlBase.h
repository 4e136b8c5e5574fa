#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QMouseEvent;

namespace pel::controls {

// What every self-drawn control shares: the container's tooltip as the
// `ToolTipText` property (which the language pack sets by name), the
// "property changed" notice for the persisted properties, the container's ambient
// settings, twips conversions and the click and double-click sequence of a mouse
// button (down, up, Click; a double click gives DblClick and a second up, no second
// Click).
class ControlBase : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ToolTipText READ toolTipText WRITE setToolTipText)

public:
    static constexpr int kTwipsPerPixel = 15;

    explicit ControlBase(QWidget* parent = nullptr);

    QString toolTipText() const { return toolTip(); }
    void setToolTipText(const QString& text) { setToolTip(text); }

    // The container's ambient UserMode: True at run time (the default), False while a
    // window is being designed.
    bool userMode() const { return userMode_; }
    void setUserMode(bool on) { userMode_ = on; }

    static int toPixels(double twips);
    static double toTwips(double pixels) { return pixels * kTwipsPerPixel; }
    // A pixel picture for a screen of `ratio` device pixels per pixel: each pixel
    // becomes a sharp block of device pixels (at least 2 x 2, so that the picture
    // stays sharp on any screen), never a blurred one.
    static QPixmap crispPixmap(const QImage& picture, qreal ratio);

signals:
    // A persisted property changed (its key).
    void propertyChanged(const QString& key);

protected:
    void markChanged(const QString& key) { emit propertyChanged(key); }
    // Enables or disables the widget itself, without calling back the control's
    // Enabled property.
    void setWidgetEnabled(bool on);
    // A plain QWidget::setEnabled() call (or a parent's) changed the widget's own
    // enabled state to `on`: controls with an Enabled property follow it.
    virtual void widgetEnabledChanged(bool on) { (void)on; }
    void changeEvent(QEvent* event) override;
    QFont ambientFont() const;
    // Sizes `surface`, the control's off-screen drawing, to the control (at least
    // 1 x 1 pixel); a surface of the right size keeps its pixels.
    void fitSurface(QImage& surface) const;
    // A surface's size in pixels (its device size over its device pixel ratio).
    static int surfaceWidth(const QImage& surface) { return qRound(surface.deviceIndependentSize().width()); }
    static int surfaceHeight(const QImage& surface) { return qRound(surface.deviceIndependentSize().height()); }

    // Click tracking; call from the mouse handlers. trackRelease() is true when the
    // release completes a click of the left button over the control.
    void trackPress(const QMouseEvent* event);
    void trackDoubleClick(const QMouseEvent* event);
    bool trackRelease(const QMouseEvent* event, const QWidget* area = nullptr);

private:
    bool userMode_ = true;
    bool syncingEnabled_ = false;
    bool leftDown_ = false;
    bool afterDoubleClick_ = false;
};

} // namespace pel::controls
