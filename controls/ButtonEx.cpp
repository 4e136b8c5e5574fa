/*
 * Paints a push or toggle button into an off-screen image and turns mouse, keyboard, focus and
 * timer events into button states and signals. Redraw settles the state and then paints the face,
 * the icon and the caption in that order: the face clears the surface, and the caption is placed
 * beside the icon. paintEvent only copies the finished image. drawState_ keeps the state painted
 * last, and the event handlers decide by it whether to repaint and how a press changes the value.
 * Properties are loaded through the public setters, so loading has the same effects as setting
 * them in code.
 */
#include "controls/ButtonEx.h"

#include "controls/FontMap.h"
#include "controls/GdiCanvas.h"
#include "controls/InputCodes.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QShortcutEvent>

#include <cmath>

namespace pel::controls {

namespace {

// Integer division truncating toward zero, as the layout rules are written.
int idiv(int a, int b)
{
    // For example, -3 / 2 gives -1 and not -2.
    return a / b;
}

QVariant pictureValue(const Picture& p)
{
    // A picture without an object becomes an invalid QVariant, the same value writeProperties
    // passes as the default.
    return p.isObject() ? QVariant::fromValue(p) : QVariant();
}

Picture readPicture(const PropertyBag& bag, const char* key)
{
    // A stored value that does not convert to Picture gives a default-constructed one.
    return bag.read(QString::fromLatin1(key)).value<Picture>();
}

Qt::CursorShape cursorFor(int pointer)
{
    // Numbers without a case of their own, such as 4, get the arrow. So does 99 when no icon image
    // is set, because applyCursor then passes it on to here.
    switch (pointer) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

ButtonEx::ButtonEx(QWidget* parent)
    : ControlBase(parent)
{
    // Without tracking, Qt sends move events only while a mouse button is held, and the hover face
    // would not appear.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The timer is only set up here. A mouse move starts it, and timerTick stops it once the
    // pointer is elsewhere.
    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] { timerTick(false); });
    resize(toPixels(1200), toPixels(360));

    // A new button on a window: every property to its default through its accessor.
    setAppearance(Raised);
    setBackColor(0x8000000F);
    setCaption(QStringLiteral("ButtonEx1"));
    setCaptionOffsetX(0);
    setCaptionOffsetY(0);
    setEnabled(true);
    setForeColor(0x80000012);
    setFont(ambientFont());
    setHighlightColor(0x80000012);
    setHighlightPicture(false);
    setMouseIcon(Picture::empty());
    setMousePointer(0);
    setPicture(Picture::empty());
    setPictureDisabled(Picture::empty());
    setPictureDown(Picture::empty());
    setPictureFocus(Picture::empty());
    setPictureOffsetX(0);
    setPictureOffsetY(0);
    setPictureOver(Picture::empty());
    setRightToLeft(false);
    setSkinDisabled(Picture::empty());
    setSkinDown(Picture::empty());
    setSkinFocus(Picture::empty());
    setSkinOver(Picture::empty());
    setSkinUp(Picture::empty());
    setStyle(PushButton);
    setToolTipText(QString());
    setTransparentColor(0x00FF0000);
    setValue(1);
    setWhatsThisHelpID(0);
}

// --- properties -----------------------------------------------------------

void ButtonEx::setAppearance(int v)
{
    appearance_ = v;
    repaintCurrent();
    markChanged(QStringLiteral("Appearance"));
}

void ButtonEx::setBackColor(std::uint32_t c)
{
    backColor_ = c;
    repaintCurrent();
    markChanged(QStringLiteral("BackColor"));
}

void ButtonEx::setCaption(const QString& text)
{
    caption_ = text;
    // The access key: the character after the first "&" that is not doubled.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        // A doubled "&" stands for a literal ampersand, so both characters are skipped: "A&&B&C"
        // gives the access key C.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // A single "&" at the very end has no character after it. The key is then null and no
        // shortcut is grabbed.
        accessKey_ = i + 1 < text.size() ? text[i + 1] : QChar();
        // The previous grab goes first; otherwise the old key would stay claimed by this button
        // although its id is forgotten.
        if (shortcutId_)
            releaseShortcut(shortcutId_);
        shortcutId_ = 0;
        if (!accessKey_.isNull())
            shortcutId_ = grabShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey_.toUpper()));
        break;
    }
    repaintCurrent();
    markChanged(QStringLiteral("Caption"));
}

void ButtonEx::setCaptionOffsetX(int v)
{
    captionOffsetX_ = v;
    repaintCurrent();
    markChanged(QStringLiteral("CaptionOffsetX"));
}
void ButtonEx::setCaptionOffsetY(int v)
{
    captionOffsetY_ = v;
    repaintCurrent();
    markChanged(QStringLiteral("CaptionOffsetY"));
}

void ButtonEx::setEnabled(bool on)
{
    // Stored before the widget is told, because widgetEnabledChanged compares against this field
    // and would call back into this setter if it still held the old value.
    enabled_ = on;
    setWidgetEnabled(on);
    // A pressed or hover state from before the button was disabled is not carried over.
    if (on)
        drawState_ = StateUp;
    repaintCurrent();
    markChanged(QStringLiteral("Enabled"));
}

void ButtonEx::setForeColor(std::uint32_t c)
{
    foreColor_ = c;
    repaintCurrent();
    markChanged(QStringLiteral("ForeColor"));
}
void ButtonEx::setFont(const QFont& f)
{
    font_ = f;
    repaintCurrent();
    markChanged(QStringLiteral("Font"));
}
void ButtonEx::setHighlightColor(std::uint32_t c)
{
    highlightColor_ = c;
    repaintCurrent();
    markChanged(QStringLiteral("HighlightColor"));
}

void ButtonEx::setHighlightPicture(bool on)
{
    highlightPicture_ = on;
    Redraw(StateDisabled);
    markChanged(QStringLiteral("HighlightPicture"));
}

void ButtonEx::setMouseIcon(const Picture& icon)
{
    mouseIcon_ = icon;
    applyCursor();
    markChanged(QStringLiteral("MouseIcon"));
}
void ButtonEx::setMousePointer(int p)
{
    mousePointer_ = static_cast<qint16>(p);
    // The icon and the pointer number decide the cursor together, so both setters apply it again
    // and may be called in either order.
    applyCursor();
    markChanged(QStringLiteral("MousePointer"));
}
void ButtonEx::setPicture(const Picture& p)
{
    picture_ = p;
    repaintCurrent();
    markChanged(QStringLiteral("Picture"));
}
void ButtonEx::setPictureDisabled(const Picture& p)
{
    // Only stored; it shows the next time Redraw paints that state.
    pictureDisabled_ = p;
    markChanged(QStringLiteral("PictureDisabled"));
}
void ButtonEx::setPictureDown(const Picture& p)
{
    pictureDown_ = p;
    markChanged(QStringLiteral("PictureDown"));
}
void ButtonEx::setPictureFocus(const Picture& p)
{
    pictureFocus_ = p;
    markChanged(QStringLiteral("PictureFocus"));
}
void ButtonEx::setPictureOffsetX(int v)
{
    pictureOffsetX_ = v;
    repaintCurrent();
    markChanged(QStringLiteral("PictureOffsetX"));
}
void ButtonEx::setPictureOffsetY(int v)
{
    pictureOffsetY_ = v;
    repaintCurrent();
    markChanged(QStringLiteral("PictureOffsetY"));
}
void ButtonEx::setPictureOver(const Picture& p)
{
    pictureOver_ = p;
    markChanged(QStringLiteral("PictureOver"));
}
void ButtonEx::setRightToLeft(bool on)
{
    rightToLeft_ = on;
    repaintCurrent();
    markChanged(QStringLiteral("RightToLeft"));
}
void ButtonEx::setSkinDisabled(const Picture& p)
{
    skinDisabled_ = p;
    repaintCurrent();
    markChanged(QStringLiteral("SkinDisabled"));
}
void ButtonEx::setSkinDown(const Picture& p)
{
    skinDown_ = p;
    repaintCurrent();
    markChanged(QStringLiteral("SkinDown"));
}
void ButtonEx::setSkinFocus(const Picture& p)
{
    skinFocus_ = p;
    repaintCurrent();
    markChanged(QStringLiteral("SkinFocus"));
}
void ButtonEx::setSkinOver(const Picture& p)
{
    skinOver_ = p;
    repaintCurrent();
    markChanged(QStringLiteral("SkinOver"));
}
void ButtonEx::setSkinUp(const Picture& p)
{
    skinUp_ = p;
    repaintCurrent();
    markChanged(QStringLiteral("SkinUp"));
}
void ButtonEx::setStyle(int s)
{
    style_ = s;
    repaintCurrent();
    markChanged(QStringLiteral("Style"));
}
void ButtonEx::setTransparentColor(std::uint32_t c)
{
    transparentColor_ = c;
    repaintCurrent();
    markChanged(QStringLiteral("TransparentColor"));
}

void ButtonEx::setValue(int v)
{
    value_ = v;
    // The value doubles as the state to paint, so its numbers must stay in step with the state
    // constants. For a toggle button, Redraw looks at value_ again.
    Redraw(v);
    markChanged(QStringLiteral("Value"));
}

void ButtonEx::setWhatsThisHelpID(int id)
{
    whatsThisHelpID_ = id;
    markChanged(QStringLiteral("WhatsThisHelpID"));
}

void ButtonEx::setDisplayAsDefault(bool on)
{
    // The same flag is set by the focus handlers, so the default look and the focus look are one,
    // and the latest call decides.
    focus_ = on;
    repaintCurrent();
}

void ButtonEx::applyCursor()
{
    // The custom image is used only when the pointer is 99 and the icon really holds an image.
    // Pointer 0 removes the widget's own cursor, so that the parent's shows through.
    if (mousePointer_ == 99 && mouseIcon_.hasImage())
        setCursor(QCursor(QPixmap::fromImage(mouseIcon_.image())));
    else if (mousePointer_ == 0)
        unsetCursor();
    else
        setCursor(cursorFor(mousePointer_));
}

// --- drawing --------------------------------------------------------------

namespace {

// The picture of a state: its replacement when that property holds a picture
// object (even an empty one), else the default.
const Picture& byState(int state, const Picture& fallback, std::initializer_list<const Picture*> perState)
{
    // The position in the list is the state number. A state outside the list gets the fallback
    // instead of a read past the end.
    if (state < 0 || state >= static_cast<int>(perState.size()))
        return fallback;
    const Picture* replacement = *(perState.begin() + state);
    return replacement->isObject() ? *replacement : fallback;
}

} // namespace

const Picture& ButtonEx::skinFor(int state) const
{
    // The order down, up, over, disabled, focused has to match the numeric values of the state
    // constants; a changed constant would silently pick the wrong skin.
    return byState(state, skinUp_, {&skinDown_, &skinUp_, &skinOver_, &skinDisabled_, &skinFocus_});
}

const Picture& ButtonEx::iconFor(int state) const
{
    return byState(state, picture_, {&pictureDown_, &picture_, &pictureOver_, &pictureDisabled_, &pictureFocus_});
}

void ButtonEx::Redraw(int state)
{
    // A skin that resizes the button would call back into Redraw through the resize
    // notice and paint another state under this one; it is finished here instead.
    if (inRedraw_)
        return;
    inRedraw_ = true;
    fitSurface(surface_);
    // The shape left by an earlier skin would otherwise keep cutting off parts of a standard face.
    clearMask();
    surface_.fill(OleColor::toColor(backColor_));
    const bool um = userMode();
    int s = state;
    // A toggle button shows its value and not the state asked for. With value 0 each request
    // paints down; with another value a request for down paints up, and only hover is kept.
    if (style_ == ToggleButton) {
        if (value_ == 0)
            s = StateDown;
        else if (s != StateOver)
            s = StateUp;
    }
    // The focus look is shown in user mode only, even if the widget holds the focus.
    const bool focusLook = focus_ && um;
    // A skinned face needs both the Skinned appearance and an up skin, since that skin is the
    // fallback for the other states.
    if (!skinUp_.isObject() || appearance_ != Skinned)
        DrawStandard(s, focusLook);
    else
        DrawSkin(s, focusLook);
    DrawPicture(s);
    DrawCaption(s);
    inRedraw_ = false;
    // This only schedules a paint event, so several redraws in a row can end in a single copy to
    // the screen.
    update();
}

void ButtonEx::DrawStandard(int s, bool focusLook)
{
    GdiCanvas canvas(surface_);
    canvas.clear(OleColor::toColor(backColor_));
    // The same rectangle goes through the edge calls one after another, so their order matters:
    // with focus, the outline comes first and the bevel after it.
    QRect r = GdiCanvas::fromEdges(0, 0, surfaceWidth(surface_), surfaceHeight(surface_));
    const unsigned monoEdge = GdiCanvas::RaisedOuter | GdiCanvas::SunkenOuter;
    const unsigned monoFlags = GdiCanvas::Rect | GdiCanvas::Adjust | GdiCanvas::Mono;
    bool focusFrame = focusLook;
    switch (s) {
    case StateDown:
        if (focusLook) {
            canvas.drawEdge(r, monoEdge, monoFlags);
            canvas.drawEdge(r, GdiCanvas::SunkenOuter, GdiCanvas::Rect | GdiCanvas::Flat);
        } else {
            canvas.drawEdge(r, GdiCanvas::EdgeSunken, GdiCanvas::Rect);
        }
        break;
    case StateUp:
        if (appearance_ == Raised) {
            if (focusLook)
                canvas.drawEdge(r, monoEdge, monoFlags);
            canvas.drawEdge(r, GdiCanvas::EdgeRaised, GdiCanvas::Rect);
        } else {
            // In the other appearances an idle button is flat. It gets neither an edge nor a focus
            // frame until it is hovered or pressed.
            focusFrame = false;
        }
        break;
    case StateOver:
        if (focusLook)
            canvas.drawEdge(r, monoEdge, monoFlags);
        canvas.drawEdge(r, GdiCanvas::EdgeRaised, GdiCanvas::Rect);
        break;
    default: break;
    }
    // The frame keeps 4 pixels from each side: on a surface of 80 by 24 it runs from (4, 4) to
    // (76, 20).
    if (focusFrame)
        canvas.drawFocusRect(GdiCanvas::fromEdges(4, 4, surfaceWidth(surface_) - 4, surfaceHeight(surface_) - 4));
    drawState_ = s;
}

void ButtonEx::DrawSkin(int s, bool focusLook)
{
    drawState_ = s;
    // Disabled overrides the state asked for and is remembered as such. Focus changes only the
    // choice of skin: drawState_ stays StateUp, because timerTick compares with that state to see
    // whether a repaint is needed.
    if (!enabled_) {
        s = StateDisabled;
        drawState_ = StateDisabled;
    } else if (focusLook && s == StateUp) {
        s = StateFocused;
    }
    surface_.fill(Qt::transparent);
    const Picture& skin = skinFor(s);
    // A skin object without an image leaves the button fully transparent and at its present size.
    if (!skin.hasImage())
        return;

    // Size after the picture first (HIMETRIC / 1.76 gives twips), so that the face is
    // drawn on a surface of its own size.
    const float widthTwips = static_cast<float>(skin.himetricWidth()) / 1.76f;
    const float heightTwips = static_cast<float>(skin.himetricHeight()) / 1.76f;
    const QSize target(toPixels(widthTwips), toPixels(heightTwips));
    if (target != size()) {
        // The resize notice arrives while inRedraw_ is set, so resizeEvent does not paint but
        // still emits Resize. The surface then has to be fitted and cleared again for the new
        // size.
        resize(target);
        fitSurface(surface_);
        surface_.fill(Qt::transparent);
    }

    // The face, with the pixels of the transparent colour left out of both the
    // drawing and the control's shape.
    const QImage face = skin.image().convertToFormat(QImage::Format_RGB32);
    // The stored colour has red in its lowest byte: 0x00FF0000 becomes qRgb(0, 0, 255), which is
    // blue.
    const QRgb key = qRgb(static_cast<int>(transparentColor_ & 0xFF), static_cast<int>((transparentColor_ >> 8) & 0xFF),
                          static_cast<int>((transparentColor_ >> 16) & 0xFF));
    GdiCanvas canvas(surface_);
    canvas.transparentBlit(face, QPoint(0, 0), QColor::fromRgb(key));
    QRegion shape;
    for (int y = 0; y < face.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(face.constScanLine(y));
        for (int x = 0; x < face.width();) {
            // The mask leaves out the top byte, so only red, green and blue are compared.
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF)) {
                ++x;
                continue;
            }
            // Each run of visible pixels in a row becomes one rectangle of height 1. A row of two
            // key pixels, three others and one more key pixel adds QRect(2, y, 3, 1). Joining
            // whole runs keeps the region far smaller than adding single pixels.
            const int start = x;
            while (x < face.width() && (line[x] & 0xFFFFFF) != (key & 0xFFFFFF))
                ++x;
            shape += QRect(start, y, x - start, 1);
        }
    }
    setMask(shape);
}

QPoint ButtonEx::iconOrigin(int w, int h, int iconH, bool skinned, int state)
{
    (void)w;
    // The icon stands at the left and is centred vertically, but not above the margin. With h 24
    // and iconH 16 the centre gives 12 - 8 = 4, which a skinned button keeps and a standard one
    // raises to 6. An icon taller than the button starts at the margin and not at a negative
    // position. The down state then moves it by one pixel each way.
    int x = skinned ? 0 : 6;
    int y = idiv(h, 2) - idiv(iconH, 2);
    y = std::max(y, skinned ? 0 : 6);
    if (state == StateDown) {
        ++x;
        ++y;
    }
    return QPoint(x, y);
}

QPoint ButtonEx::captionOrigin(int w, int h, int textW, int textH, int iconRight, int k, int state)
{
    // With an icon, the text is centred between the icon's right edge and the button's: w 80,
    // iconRight 22 and textW 30 give 51 - 15 = 36. Without one (iconRight is -1) it is 40 - 15 =
    // 25, plus k. Each half is rounded by itself, so w 80 and textW 31 still give 25, where half
    // of the difference would be 24.
    int x = iconRight >= 0 ? idiv(w + iconRight, 2) - idiv(textW, 2) : idiv(w, 2) - idiv(textW, 2) + k;
    int y = idiv(h, 2) - idiv(textH, 2) - 1;
    if (state == StateDown) {
        ++x;
        ++y;
    }
    return QPoint(x, y);
}

void ButtonEx::DrawPicture(int s)
{
    const Picture& icon = iconFor(s);
    // Set on each call, also when there is no image, so that DrawCaption does not place the text
    // beside an icon from an earlier state.
    holderShows_ = icon.hasImage();
    if (!holderShows_)
        return;
    const int w = surfaceWidth(surface_);
    const int h = surfaceHeight(surface_);
    QPoint at = iconOrigin(w, h, icon.height(), appearance_ == Skinned, s);
    // The offsets are added after the margins were applied, so a negative offset can move the icon
    // into the margin.
    at += QPoint(pictureOffsetX_, pictureOffsetY_);
    holderPos_ = at;
    holderSize_ = icon.image().size();

    GdiCanvas canvas(surface_);
    // Highlighting replaces the icon by a one-colour silhouette when it is pressed or hovered, and
    // also when a disabled button is painted up; that last case uses the grey text colour.
    if (highlightPicture_ && (s == StateDown || s == StateOver || (!enabled_ && s == StateUp))) {
        canvas.paintSilhouette(icon.image(), at, OleColor::toColor(enabled_ ? highlightColor_ : OleColor::GrayText));
    } else {
        QColor key;
        if (transparentColor_ == kKeyFromIcon) {
            const QImage& img = icon.image();
            // The key colour comes from one pixel inside the corner. An image only one pixel wide
            // or high has no such pixel, so its corner is used.
            key = img.width() > 1 && img.height() > 1 ? img.pixelColor(1, 1) : img.pixelColor(0, 0);
        } else {
            key = OleColor::toColor(transparentColor_);
        }
        canvas.transparentBlit(icon.image(), at, key);
    }
}

void ButtonEx::DrawCaption(int s)
{
    std::uint32_t color = foreColor_;
    // Hover gets the highlight colour. So does a press, unless the pointer was last seen leaving:
    // Space pressed after that keeps the normal colour.
    if (s == StateOver || (s == StateDown && lastEnterExit_ != QLatin1String("MouseExit")))
        color = highlightColor_;
    // A pressed icon has already moved one pixel to the right, and k takes that back, so that
    // captionOrigin adds the shift for the text only once. An icon 16 wide that moved from 6 to 7
    // gives 7 - 1 + 16 = 22, the same edge as at rest.
    const int k = (picture_.isObject() && s == StateDown) ? -1 : 0;
    // The same converted font is used to measure and to draw; otherwise the centring would not fit
    // the text.
    const QFont font = FontMap::toScreen(font_);
    const QSize text = GdiCanvas::textSize(caption_, font);
    const int iconRight = holderShows_ ? holderPos_.x() + k + holderSize_.width() : -1;
    const QPoint at =
        captionOrigin(surfaceWidth(surface_), surfaceHeight(surface_), text.width(), text.height(), iconRight, k, s);
    // The 1 added here cancels the 1 that captionOrigin takes off the height.
    captionPos_ = QPoint(at.x() + captionOffsetX_, at.y() + captionOffsetY_ + 1);
    GdiCanvas canvas(surface_);
    canvas.drawStateText(captionPos_.x(), captionPos_.y(), caption_, font, OleColor::toColor(color), !enabled_);
}

void ButtonEx::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, surface_);
}

// --- notifications --------------------------------------------------------

void ButtonEx::RaiseEvents(const char* name)
{
    const QLatin1String n(name);
    // An event is emitted only when it differs from the last one. A series of moves therefore
    // gives one MouseEnter, and the next comes only after a MouseExit.
    if (n == QLatin1String("MouseEnter")) {
        if (lastEnterExit_ != n)
            emit MouseEnter();
        lastEnterExit_ = n;
    } else if (n == QLatin1String("MouseExit")) {
        if (lastEnterExit_ != n)
            emit MouseExit();
        lastEnterExit_ = n;
    }
}

bool ButtonEx::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        const auto* se = static_cast<QShortcutEvent*>(e);
        // The access key clicks without painting a press. Shortcut events with another id go on to
        // the base class.
        if (se->shortcutId() == shortcutId_) {
            emit Click();
            return true;
        }
    }
    return ControlBase::event(e);
}

void ButtonEx::resizeEvent(QResizeEvent*)
{
    // While DrawSkin resizes the button itself, the running Redraw finishes the picture; listeners
    // still get the signal.
    if (!inRedraw_)
        Redraw(StateUp);
    emit Resize();
}

void ButtonEx::widgetEnabledChanged(bool on)
{
    // A caller that disables the control through QWidget goes through the property.
    if (on != enabled_)
        setEnabled(on);
}

void ButtonEx::focusInEvent(QFocusEvent* e)
{
    focus_ = true;
    repaintCurrent();
    ControlBase::focusInEvent(e);
}

void ButtonEx::focusOutEvent(QFocusEvent* e)
{
    focus_ = false;
    if (spaceDown_) {
        // Focus left while Space was held: the press ends without a click.
        spaceDown_ = false;
        Redraw(StateUp);
    }
    repaintCurrent();
    ControlBase::focusOutEvent(e);
}

void ButtonEx::mousePressEvent(QMouseEvent* e)
{
    trackPress(e);
    if (e->button() == Qt::LeftButton) {
        // The new value follows from what is on screen. A toggle button that shows up gets 0 and
        // is painted down, and the release leaves it down because the value is 0. The next press
        // finds it down, sets 1 and paints it up. This must come before Redraw, which reads value_
        // and changes drawState_.
        value_ = drawState_ == StateDown ? 1 : 0;
        Redraw(StateDown);
    }
    const QPointF p = e->position();
    emit MouseDown(InputCodes::button(e->button()), InputCodes::shift(e->modifiers()),
                   float(std::round(p.x()) * kTwipsPerPixel), float(std::round(p.y()) * kTwipsPerPixel));
}

void ButtonEx::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click presses the button again; its
    // release is no second Click (the button has no double-click event).
    mousePressEvent(e);
    trackDoubleClick(e);
}

void ButtonEx::mouseMoveEvent(QMouseEvent* e)
{
    const int buttons = InputCodes::button(e->buttons());
    // In user mode the first move over an unskinned button only starts the timer. The hover face
    // comes with the next move, while the timer runs.
    if (userMode() && !Timer1.isActive()) {
        if (appearance_ != Skinned)
            Timer1.start();
    } else if (buttons == 0 && drawState_ != StateOver) {
        Redraw(StateOver);
    } else if (buttons == 1 && drawState_ != StateDown) {
        // If timerTick painted the button up because the pointer had left during a press, this
        // restores the pressed face when it moves again.
        Redraw(StateDown);
    }
    const QPointF p = e->position();
    const int x = static_cast<int>(std::round(p.x()));
    const int y = static_cast<int>(std::round(p.y()));
    // While a mouse button is held, Qt keeps sending moves to this widget even from outside it.
    // Those must not count as entering, nor be reported as moves.
    if (x >= 0 && x <= width() && y >= 0 && y <= height()) {
        RaiseEvents("MouseEnter");
        emit MouseMove(buttons, InputCodes::shift(e->modifiers()), float(x * kTwipsPerPixel),
                       float(y * kTwipsPerPixel));
    }
}

void ButtonEx::mouseReleaseEvent(QMouseEvent* e)
{
    // The button is painted up before MouseUp and Click go out, so handlers already find the
    // released state.
    if (e->button() == Qt::LeftButton)
        Redraw(StateUp);
    const QPointF p = e->position();
    emit MouseUp(InputCodes::button(e->button()), InputCodes::shift(e->modifiers()),
                 float(std::round(p.x()) * kTwipsPerPixel), float(std::round(p.y()) * kTwipsPerPixel));
    if (trackRelease(e))
        emit Click();
}

void ButtonEx::timerTick(bool pointerLeft)
{
    bool elsewhere = pointerLeft;
    if (!elsewhere) {
        const QWidget* under = QApplication::widgetAt(QCursor::pos());
        // The poll asks which widget lies under the pointer, so a window that covers the button
        // ends the hover too.
        elsewhere = under != this;
    }
    if (!elsewhere)
        return;
    Timer1.stop();
    RaiseEvents("MouseExit");
    // A hovered or pressed face goes back to up; a toggle button with value 0 stays down, since
    // Redraw maps the state.
    if (drawState_ != StateUp)
        Redraw(StateUp);
}

void ButtonEx::leaveEvent(QEvent* e)
{
    // The window system says the pointer left: the next poll would find it elsewhere.
    if (Timer1.isActive())
        timerTick(true);
    ControlBase::leaveEvent(e);
}

void ButtonEx::pressFromKeyboard()
{
    // The same rule as for a left mouse press, so keyboard and mouse change a toggle button alike.
    value_ = drawState_ == StateDown ? 1 : 0;
    Redraw(StateDown);
}

void ButtonEx::releaseFromKeyboard()
{
    Redraw(StateUp);
    emit Click();
}

void ButtonEx::keyPressEvent(QKeyEvent* e)
{
    // The signals go out first, also for keys the button then handles itself.
    emit KeyDown(InputCodes::keyCode(e), InputCodes::shift(e->modifiers()));
    if (const int ascii = InputCodes::keyAscii(e))
        emit KeyPress(ascii);
    // Space and Enter work a focused button, as on every desktop: Space presses
    // it and clicks on release, Enter clicks at once.
    if (enabled_ && !e->isAutoRepeat() && e->modifiers() == Qt::NoModifier) {
        if (e->key() == Qt::Key_Space) {
            // Marks a press that waits for its release. Should Space go down in another widget and
            // be released here, the flag is false and no click follows.
            spaceDown_ = true;
            pressFromKeyboard();
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Enter does press and release in one step, so there is nothing left to finish when
            // the key comes up or the focus leaves.
            pressFromKeyboard();
            releaseFromKeyboard();
            e->accept();
            return;
        }
    }
    // Passes the key on to the parent, so that a dialog can still act on keys the button does not
    // use.
    e->ignore();
}

void ButtonEx::keyReleaseEvent(QKeyEvent* e)
{
    emit KeyUp(InputCodes::keyCode(e), InputCodes::shift(e->modifiers()));
    // A held key also produces release events marked as repeats, and only the real release may
    // click.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && spaceDown_) {
        // Cleared before the click: a handler that moves the focus away would otherwise make
        // focusOutEvent treat the finished press as still pending.
        spaceDown_ = false;
        releaseFromKeyboard();
        e->accept();
        return;
    }
    e->ignore();
}

// --- persisted properties -------------------------------------------------

void ButtonEx::readProperties(const PropertyBag& bag)
{
    // The defaults here have to agree with those in writeProperties and in the constructor;
    // otherwise a button stored with default values could come back different.
    setAppearance(bag.read(QStringLiteral("Appearance"), 1).toInt());
    setBackColor(
        OleColor::fromVariant(bag.read(QStringLiteral("BackColor"), OleColor::toVariant(0x8000000F)), 0x8000000F));
    setCaption(bag.read(QStringLiteral("Caption"), QStringLiteral("ButtonEx1")).toString());
    setCaptionOffsetX(bag.read(QStringLiteral("CaptionOffsetX"), 0).toInt());
    setCaptionOffsetY(bag.read(QStringLiteral("CaptionOffsetY"), 0).toInt());
    setEnabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    setForeColor(
        OleColor::fromVariant(bag.read(QStringLiteral("ForeColor"), OleColor::toVariant(0x80000012)), 0x80000012));
    const QVariant f = bag.read(QStringLiteral("Font"), ambientFont());
    // A stored value that is no font gives way to the ambient one.
    setFont(f.canConvert<QFont>() ? f.value<QFont>() : ambientFont());
    setHighlightColor(
        OleColor::fromVariant(bag.read(QStringLiteral("HighlightColor"), OleColor::toVariant(0x80000012)), 0x80000012));
    setHighlightPicture(bag.read(QStringLiteral("HighlightPicture"), false).toBool());
    setMouseIcon(readPicture(bag, "MouseIcon"));
    setMousePointer(bag.read(QStringLiteral("MousePointer"), 0).toInt());
    setPicture(readPicture(bag, "Picture"));
    setPictureDisabled(readPicture(bag, "PictureDisabled"));
    setPictureDown(readPicture(bag, "PictureDown"));
    setPictureFocus(readPicture(bag, "PictureFocus"));
    setPictureOffsetX(bag.read(QStringLiteral("PictureOffsetX"), 0).toInt());
    setPictureOffsetY(bag.read(QStringLiteral("PictureOffsetY"), 0).toInt());
    setPictureOver(readPicture(bag, "PictureOver"));
    setRightToLeft(bag.read(QStringLiteral("RightToLeft"), false).toBool());
    setSkinDisabled(readPicture(bag, "SkinDisabled"));
    setSkinDown(readPicture(bag, "SkinDown"));
    setSkinFocus(readPicture(bag, "SkinFocus"));
    setSkinOver(readPicture(bag, "SkinOver"));
    setSkinUp(readPicture(bag, "SkinUp"));
    setStyle(bag.read(QStringLiteral("Style"), 0).toInt());
    setToolTipText(bag.read(QStringLiteral("ToolTipText"), QString()).toString());
    setTransparentColor(OleColor::fromVariant(
        bag.read(QStringLiteral("TransparentColor"), OleColor::toVariant(0x00FF0000)), 0x00FF0000));
    // Value comes after Style, so this repaint already knows whether the value decides the face.
    setValue(bag.read(QStringLiteral("Value"), 1).toInt());
    setWhatsThisHelpID(bag.read(QStringLiteral("WhatsThisHelpID"), 0).toInt());
}

void ButtonEx::writeProperties(PropertyBag& bag) const
{
    bag.write(QStringLiteral("Appearance"), appearance_, 1);
    bag.write(QStringLiteral("Enabled"), enabled_, true);
    bag.write(QStringLiteral("BackColor"), OleColor::toVariant(backColor_), OleColor::toVariant(0x8000000F));
    bag.write(QStringLiteral("Caption"), caption_, QStringLiteral("ButtonEx1"));
    bag.write(QStringLiteral("CaptionOffsetX"), captionOffsetX_, 0);
    bag.write(QStringLiteral("CaptionOffsetY"), captionOffsetY_, 0);
    bag.write(QStringLiteral("ForeColor"), OleColor::toVariant(foreColor_), OleColor::toVariant(0x80000012));
    // The default is the ambient font at the time of saving and not a fixed one.
    bag.write(QStringLiteral("Font"), font_, ambientFont());
    bag.write(QStringLiteral("HighlightColor"), OleColor::toVariant(highlightColor_), OleColor::toVariant(0x80000012));
    bag.write(QStringLiteral("HighlightPicture"), highlightPicture_, false);
    bag.write(QStringLiteral("Picture"), pictureValue(picture_), QVariant());
    bag.write(QStringLiteral("PictureDisabled"), pictureValue(pictureDisabled_), QVariant());
    bag.write(QStringLiteral("PictureDown"), pictureValue(pictureDown_), QVariant());
    bag.write(QStringLiteral("PictureFocus"), pictureValue(pictureFocus_), QVariant());
    bag.write(QStringLiteral("PictureOffsetX"), pictureOffsetX_, 0);
    bag.write(QStringLiteral("PictureOffsetY"), pictureOffsetY_, 0);
    bag.write(QStringLiteral("PictureOver"), pictureValue(pictureOver_), QVariant());
    bag.write(QStringLiteral("RightToLeft"), rightToLeft_, false);
    bag.write(QStringLiteral("TransparentColor"), OleColor::toVariant(transparentColor_),
              OleColor::toVariant(0x00FF0000));
    bag.write(QStringLiteral("MouseIcon"), pictureValue(mouseIcon_), QVariant());
    bag.write(QStringLiteral("MousePointer"), mousePointer_, 0);
    bag.write(QStringLiteral("SkinDisabled"), pictureValue(skinDisabled_), QVariant());
    bag.write(QStringLiteral("SkinDown"), pictureValue(skinDown_), QVariant());
    bag.write(QStringLiteral("SkinFocus"), pictureValue(skinFocus_), QVariant());
    bag.write(QStringLiteral("SkinOver"), pictureValue(skinOver_), QVariant());
    bag.write(QStringLiteral("SkinUp"), pictureValue(skinUp_), QVariant());
    bag.write(QStringLiteral("Style"), style_, 0);
    bag.write(QStringLiteral("ToolTipText"), toolTipText(), QString());
    bag.write(QStringLiteral("Value"), value_, 1);
    bag.write(QStringLiteral("WhatsThisHelpID"), whatsThisHelpID_, 0);
}

} // namespace pel::controls
