/*
 * A push button that keeps its picture in surface_ and only copies it to the screen in paintEvent.
 * DrawContent rebuilds the whole picture and so wipes any frame; DrawFrame then adds a raised
 * frame for hovering or a sunken one for a press. Property setters store their value and go
 * through Repaint, which does nothing while pressed_ is set, so whoever ends a press clears that
 * flag first. Mouse and Space clicks are handled by the button itself, while Enter and Escape
 * reach it through an event filter on its window.
 */
#include "controls/HoverControl.h"

#include "controls/FontMap.h"
#include "controls/GdiCanvas.h"
#include "controls/InputCodes.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace pel::controls {

namespace {

int roundEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// Enter (the main key without modifiers, or the keypad's) or Escape alone.
enum class WindowKey { None, Enter, Escape };

WindowKey windowKeyOf(const QKeyEvent& event)
{
    // Qt marks the keypad's Enter with KeypadModifier, so that bit is masked out before the test
    // for no modifiers.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((event.key() == Qt::Key_Return && mods == Qt::NoModifier)
        || (event.key() == Qt::Key_Enter && (mods & ~Qt::KeypadModifier) == Qt::NoModifier))
        return WindowKey::Enter;
    if (event.key() == Qt::Key_Escape && mods == Qt::NoModifier)
        return WindowKey::Escape;
    return WindowKey::None;
}

// The buttons of `window` itself (not those of the windows it owns).
QList<HoverControl*> buttonsOf(const QWidget* window)
{
    QList<HoverControl*> own;
    for (HoverControl* button : window->findChildren<HoverControl*>())
        if (button->window() == window)
            own.append(button);
    return own;
}

// Watches the keys that reach a window unused and gives Enter to its default
// button and Escape to its cancel button. One per window, owned by it.
class WindowKeys : public QObject {
public:
    static constexpr char kName[] = "HoverControlWindowKeys";

    static void watch(QWidget* window)
    {
        // The object name serves as the marker that a watcher exists, so repeated calls add
        // nothing. A second filter would make one key press click twice.
        if (!window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
            new WindowKeys(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the window handle the event as usual; true swallows it.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const WindowKey which = windowKeyOf(*key);
        if (which == WindowKey::None)
            return false;
        // The cast holds because the filter is installed only on the QWidget passed to the
        // constructor.
        auto* window = static_cast<QWidget*>(watched);
        for (HoverControl* button : buttonsOf(window)) {
            const bool role = which == WindowKey::Enter ? button->isDefault() : button->isCancel();
            // A disabled or hidden button does not use up the key; the search goes on and the
            // window gets the key if no button takes it.
            if (role && button->enabled() && button->isVisibleTo(window)) {
                if (!key->isAutoRepeat()) // a held key clicks once
                    emit button->Click();
                return true;
            }
        }
        return false;
    }

private:
    explicit WindowKeys(QWidget* window)
        : QObject(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }
};

} // namespace

HoverControl::HoverControl(QWidget* parent)
    : ControlBase(parent)
{
    // Tells Qt that paintEvent covers the widget, so no background is erased first. That relies on
    // surface_ filling the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and hovering would go unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    font_ = ambientFont();
    resize(toPixels(1200), toPixels(375));
    // Qt holds back the resize event of a hidden widget until it is shown, so the first picture is
    // drawn here. The font has to be set before, since drawing reads it.
    DrawContent();
}

// Takes the design font's size through a logical height and asks for a font of that height. Only
// family, weight and italic are passed along with it.
QFont HoverControl::SelectStdFont(const QFont& design)
{
    const int height = FontMap::pointsToLogicalHeight(FontMap::pointSize(design));
    return FontMap::byHeight(design.family(), height, design.weight(), design.italic());
}

void HoverControl::setBackColor(std::uint32_t color)
{
    backColor_ = color;
    markChanged(QStringLiteral("BackColor"));
    Repaint();
}

void HoverControl::setForeColor(std::uint32_t color)
{
    foreColor_ = color;
    markChanged(QStringLiteral("ForeColor"));
    Repaint();
}

void HoverControl::setFont(const QFont& font)
{
    font_ = font;
    markChanged(QStringLiteral("Font"));
    Repaint();
}

void HoverControl::setImage(const Picture& image)
{
    image_ = image;
    markChanged(QStringLiteral("Image"));
    Repaint();
}

void HoverControl::setSingleLine(bool on)
{
    singleLine_ = on;
    markChanged(QStringLiteral("SingleLine"));
    Repaint();
}

void HoverControl::setCaption(const QString& text)
{
    caption_ = text;
    markChanged(QStringLiteral("Caption"));
    Repaint();
}

void HoverControl::setEnabled(bool on)
{
    const bool wasEnabled = enabled_;
    // Stored before setWidgetEnabled because widgetEnabledChanged compares against it; a notice
    // raised by that call then finds equal values and does not enter this setter again.
    enabled_ = on;
    setWidgetEnabled(on);
    markChanged(QStringLiteral("Enabled"));
    if (on) {
        foreColor_ = savedForeColor_;
    } else {
        // Only the colour of an enabled control is worth keeping: a second disable
        // must not replace it with the white of the first.
        if (wasEnabled)
            savedForeColor_ = foreColor_;
        foreColor_ = 0xFFFFFF;
        // Hover and press end with the enabled state. Clearing them before DrawContent draws the
        // content unshifted.
        hovered_ = false;
        pressed_ = false;
    }
    DrawContent();
}

void HoverControl::setDefault(bool on)
{
    claimRole(&HoverControl::default_, on);
}

void HoverControl::setCancel(bool on)
{
    claimRole(&HoverControl::cancel_, on);
}

void HoverControl::claimRole(bool HoverControl::*role, bool on)
{
    if (on) {
        // Clears the flag on every button of the window, this one included, before setting it
        // here, so the latest claim wins. The member pointer lets one routine serve both roles.
        for (HoverControl* other : buttonsOf(window()))
            other->*role = false;
    }
    this->*role = on;
    watchWindowKeys();
}

void HoverControl::watchWindowKeys()
{
    if (default_ || cancel_)
        WindowKeys::watch(window());
}

void HoverControl::Refresh()
{
    Repaint();
}

// Redrawing during a press would wipe the sunken frame. A new value shows once the press ends,
// when pressed_ is cleared and this is called again.
void HoverControl::Repaint()
{
    if (!pressed_)
        DrawContent();
}

void HoverControl::DrawContent()
{
    fitSurface(surface_);
    GdiCanvas canvas(surface_);
    // Done before the clip is set, so the margin is cleared too and an earlier frame disappears.
    canvas.clear(OleColor::toColor(backColor_));
    const int w = surfaceWidth(surface_);
    const int h = surfaceHeight(surface_);
    // Content stays two pixels from each side, clear of the lines DrawFrame puts at 1 and at w - 1
    // and h - 1. On a 100 by 40 surface it covers columns 2 to 97 and rows 2 to 37.
    const QRect c = GdiCanvas::fromEdges(2, 2, w - 2, h - 2);
    const int cLeft = 2;
    const int cTop = 2;
    const int cRight = w - 2;
    const int cBottom = h - 2;
    canvas.setClipRect(c);

    const QFont font = SelectStdFont(font_);
    const QColor color = OleColor::toColor(foreColor_);
    // Neither format contains the canvas's own SingleLine flag, so a line break in the caption
    // starts a new line in both, and the vertical position comes from textTop alone.
    const unsigned format = singleLine_ ? (GdiCanvas::WordEllipsis | GdiCanvas::BottomAlign | GdiCanvas::Center)
                                        : (GdiCanvas::WordBreak | GdiCanvas::Center);
    // CalcRect rewrites the rectangle it is given, so a copy is measured and c stays intact.
    QRect measure = c;
    const int textHeight = canvas.drawText(measure, caption_, font, color, format | GdiCanvas::CalcRect);

    // With a picture the caption sits at the bottom and leaves the room above it free; otherwise
    // it is centred. For a height of 40 and a text height of 17, (38 - 17) / 2.0 = 10.5 gives 10.
    const int textTop = image_.hasImage() ? cBottom - textHeight : roundEven((cBottom - textHeight) / 2.0);
    QRect t = GdiCanvas::fromEdges(cLeft, textTop, cRight, cBottom);

    if (image_.hasImage()) {
        const int available = textTop - cTop;
        const int iw = Picture::himetricToPixels(image_.himetricWidth());
        const int ih = Picture::himetricToPixels(image_.himetricHeight());
        int x = roundEven((cRight - iw) / 2.0);
        // A picture too large for its room is pinned to the content's left or top edge, and the
        // clip cuts off the rest.
        if (x < 1)
            x = cLeft;
        int y = roundEven((available - ih) / 2.0);
        if (y < 1)
            y = cTop;
        // Picture and caption both move one pixel right and down while pressed, which is why
        // pressed_ must be set before this method runs.
        if (pressed_) {
            ++x;
            ++y;
        }
        canvas.drawImage(QPoint(x, y), image_.image());
    }
    if (pressed_)
        t.translate(1, 1);
    // A surface four pixels wide or less has no content area, and the caption is skipped.
    if (t.width() > 0 && t.height() > 0)
        canvas.drawText(t, caption_, font, color, format);
    canvas.clearClip();
    update();
}

// Draws over the present picture without clearing it, so a caller that needs fresh content runs
// DrawContent first.
void HoverControl::DrawFrame(bool raised)
{
    fitSurface(surface_);
    GdiCanvas canvas(surface_);
    const QColor highlight = OleColor::toColor(OleColor::ButtonHighlight);
    const QColor shadow = OleColor::toColor(OleColor::ButtonShadow);
    const QColor c1 = raised ? highlight : shadow;
    const QColor c2 = raised ? shadow : highlight;
    const int l = 1;
    const int t = 1;
    const int r = surfaceWidth(surface_) - 1;
    const int b = surfaceHeight(surface_) - 1;
    // Goes once round from the bottom left. Each line leaves out its end pixel and the next one
    // paints it, so the top right corner takes c2 and the bottom left one c1.
    canvas.moveTo(l, b);
    canvas.lineTo(l, t, c1);
    canvas.lineTo(r, t, c1);
    canvas.lineTo(r, b, c2);
    canvas.lineTo(l, b, c2);
    update();
}

void HoverControl::press()
{
    // The order matters: the flag shifts the content that DrawContent draws, and the frame comes
    // last because DrawContent clears the surface.
    pressed_ = true;
    DrawContent();
    DrawFrame(false);
}

void HoverControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_);
    // Painted on the widget and not into surface_, so a focus change needs only update().
    if (hasFocus()) {
        // The focus look: a dotted rectangle inside the frame.
        QPen pen(OleColor::toColor(foreColor_), 1, Qt::DotLine);
        p.setPen(pen);
        // QPainter's outline reaches one pixel past the rectangle, hence -3 against 2: at a width
        // of 100 it runs along columns 2 and 97.
        p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void HoverControl::resizeEvent(QResizeEvent*)
{
    if (pressed_)
        DrawFrame(false);
    else
        DrawContent();
}

void HoverControl::widgetEnabledChanged(bool on)
{
    // A caller that disables the control through QWidget goes through the property.
    if (on != enabled_)
        setEnabled(on);
}

void HoverControl::leaveEvent(QEvent* event)
{
    // The pointer went to another window: the frame goes, as on a move elsewhere.
    if (hovered_ && !pressed_) {
        hovered_ = false;
        Repaint();
    }
    ControlBase::leaveEvent(event);
}

void HoverControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseMove(InputCodes::button(event->buttons()), InputCodes::shift(event->modifiers()), float(pos.x()),
                   float(pos.y()));
    // While the left button alone is held the hover state is frozen; otherwise a move would draw
    // the raised frame over the sunken one.
    if (event->buttons() == Qt::LeftButton)
        return;
    if (hovered_) {
        // The position can lie inside this widget while another one covers it. A null result, with
        // none of the application's widgets there, does not end the hover by itself.
        const QWidget* under = QApplication::widgetAt(mapToGlobal(pos));
        if (!rect().contains(pos) || (under && under != this)) {
            hovered_ = false;
            Repaint();
        }
    } else {
        // The flag makes the frame appear once on entry and not at each move.
        hovered_ = true;
        DrawFrame(true);
    }
}

void HoverControl::mousePressEvent(QMouseEvent* event)
{
    trackPress(event);
    // The second test requires left to be the only button down, so adding it to another held
    // button does not press.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton)
        press();
    const QPoint pos = event->position().toPoint();
    emit MouseDown(InputCodes::button(event->button()), InputCodes::shift(event->modifiers()), float(pos.x()),
                   float(pos.y()));
}

void HoverControl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseUp(InputCodes::button(event->button()), InputCodes::shift(event->modifiers()), float(pos.x()),
                 float(pos.y()));
    // Cleared before Repaint, which would otherwise skip the redraw and leave the sunken frame.
    pressed_ = false;
    Repaint();
    if (trackRelease(event)) {
        emit Click();
        // Tested after the signal because a Click handler may disable the button; it must not get
        // a hover frame then.
        if (enabled_) {
            hovered_ = true;
            DrawFrame(true);
        }
    } else {
        // The frame is already gone, so the next move over the button has to count as a new entry.
        hovered_ = false;
    }
}

void HoverControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    trackDoubleClick(event);
    emit DblClick();
    // Qt sends this event in place of the second press, so the pressed look has to be started here
    // as well.
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton)
        press();
}

void HoverControl::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(InputCodes::keyCode(event), InputCodes::shift(event->modifiers()));
    if (const int ascii = InputCodes::keyAscii(event))
        emit KeyPress(ascii);
    // Space presses the focused button and its release clicks; every other key,
    // Enter and Escape included, goes on to the window (see the header).
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && enabled_) {
        // Repeats of a held Space are accepted but press nothing again, though KeyDown and
        // KeyPress above are emitted for each of them.
        if (!event->isAutoRepeat()) {
            spaceDown_ = true;
            press();
        }
        event->accept();
        return;
    }
    // An ignored key travels up through the parents to the window, where WindowKeys looks for
    // Enter and Escape.
    event->ignore();
}

void HoverControl::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyUp(InputCodes::keyCode(event), InputCodes::shift(event->modifiers()));
    // spaceDown_ rejects a release whose press began in another widget or was ended by losing
    // focus.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && spaceDown_) {
        spaceDown_ = false;
        pressed_ = false;
        Repaint();
        // Emitted after the flags are cleared and the picture redrawn, so a handler finds the
        // button already released.
        emit Click();
        event->accept();
        return;
    }
    event->ignore();
}

void HoverControl::focusInEvent(QFocusEvent* event)
{
    update();
    ControlBase::focusInEvent(event);
}

void HoverControl::focusOutEvent(QFocusEvent* event)
{
    if (spaceDown_) {
        // Focus left while Space was held: the press ends without a click.
        spaceDown_ = false;
        pressed_ = false;
        Repaint();
    }
    update();
    ControlBase::focusOutEvent(event);
}

void HoverControl::showEvent(QShowEvent* event)
{
    // A button marked before it joined its window starts watching that window now.
    watchWindowKeys();
    ControlBase::showEvent(event);
}

void HoverControl::readProperties(const PropertyBag& bag)
{
    // Colours, the enabled state and the font go straight onto the surface: no
    // colour is saved and nothing is repainted until the end.
    backColor_ =
        OleColor::fromVariant(bag.read(QStringLiteral("BackColor"), OleColor::toVariant(0x8000000F)), 0x8000000F);
    foreColor_ =
        OleColor::fromVariant(bag.read(QStringLiteral("ForeColor"), OleColor::toVariant(0x80000012)), 0x80000012);
    // Set directly, since setEnabled(false) would replace the colour just read with white.
    enabled_ = bag.read(QStringLiteral("Enabled"), true).toBool();
    setWidgetEnabled(enabled_);
    const QVariant f = bag.read(QStringLiteral("Font"), ambientFont());
    font_ = f.canConvert<QFont>() ? f.value<QFont>() : ambientFont();
    // With no usable value stored, value() gives a default-constructed Picture.
    image_ = bag.read(QStringLiteral("Image")).value<Picture>();
    singleLine_ = bag.read(QStringLiteral("SingleLine"), true).toBool();
    caption_ = bag.read(QStringLiteral("Caption"), QStringLiteral("Hover Button")).toString();
    setTip(bag.read(QStringLiteral("Tip"), QString()).toString());
    Repaint();
}

// The defaults repeated here match those in readProperties; change both together, or a property
// could come back with a different value.
void HoverControl::writeProperties(PropertyBag& bag) const
{
    bag.write(QStringLiteral("BackColor"), OleColor::toVariant(backColor_), OleColor::toVariant(0x8000000F));
    bag.write(QStringLiteral("ForeColor"), OleColor::toVariant(foreColor_), OleColor::toVariant(0x80000012));
    bag.write(QStringLiteral("Enabled"), enabled_, true);
    bag.write(QStringLiteral("Font"), font_, ambientFont());
    bag.write(QStringLiteral("Image"), image_.isObject() ? QVariant::fromValue(image_) : QVariant(), QVariant());
    bag.write(QStringLiteral("SingleLine"), singleLine_, true);
    bag.write(QStringLiteral("Caption"), caption_, QStringLiteral("Hover Button"));
    bag.write(QStringLiteral("Tip"), QString(), QString());
}

} // namespace pel::controls
