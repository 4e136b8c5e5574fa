#pragma once

#include "controls/ControlBase.h"
#include "controls/Picture.h"

#include <QFont>
#include <QImage>

#include <cstdint>

namespace pel::controls {

class PropertyBag;

// The flat command button: caption (and an optional image above it) on the back
// colour without a border; a raised one-pixel frame while the mouse is over it, a
// sunken frame with the content one pixel down and right while the left button is
// held on it. Positions in its mouse events are pixels.
//
// The keyboard, one rule for every window that has these buttons:
// - Space clicks the focused button: the key presses it, its release clicks.
// - Enter never clicks the focused button. It clicks the window's default
//   button (`Default` True) when the window has one that is enabled and shown;
//   in a window without one it does nothing. So a dialog whose design names a
//   default action (OK, Add) marks that button, and a window whose design says
//   that Enter does nothing marks none.
// - Escape clicks the window's cancel button (`Cancel` True), if it has one.
// Enter and Escape reach this rule only when the control that has the focus
// does not use the key itself (a window may give Enter in one of its lists a
// meaning of its own). A window has at most one default and one cancel button:
// marking a second clears the first.
class HoverControl : public ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Tip READ tip WRITE setTip)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
    Q_PROPERTY(bool Cancel READ isCancel WRITE setCancel)

public:
    explicit HoverControl(QWidget* parent = nullptr);

    std::uint32_t backColor() const { return backColor_; }
    void setBackColor(std::uint32_t color);
    std::uint32_t foreColor() const { return foreColor_; }
    void setForeColor(std::uint32_t color);
    bool enabled() const { return enabled_; }
    // Disabling saves the text colour and shows the caption white; enabling puts the
    // saved colour back (black when the control was never disabled).
    void setEnabled(bool on);
    QFont font() const { return font_; } // the design font (face, points)
    void setFont(const QFont& font);
    void Refresh();
    Picture image() const { return image_; }
    void setImage(const Picture& image);
    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool on);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    QString tip() const { return QString(); } // writing it does nothing
    void setTip(const QString&) {}
    // The window's default button (Enter) and cancel button (Escape); see above.
    bool isDefault() const { return default_; }
    void setDefault(bool on);
    bool isCancel() const { return cancel_; }
    void setCancel(bool on);

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    const QImage& surface() const { return surface_; }

    // The caption font as drawn: the design font chosen by its logical height.
    static QFont SelectStdFont(const QFont& design);

signals:
    void Click();
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void widgetEnabledChanged(bool on) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Repaint();
    void DrawContent();
    void DrawFrame(bool raised);
    void press();
    // Marks this button as the window's `role` button and unmarks the others.
    void claimRole(bool HoverControl::*role, bool on);
    void watchWindowKeys();

    QImage surface_;
    std::uint32_t backColor_ = 0x8000000F;
    std::uint32_t foreColor_ = 0x80000012;
    std::uint32_t savedForeColor_ = 0;
    bool enabled_ = true;
    QFont font_;
    Picture image_;
    bool singleLine_ = true;
    QString caption_ = QStringLiteral("Hover Button");
    bool pressed_ = false;
    bool spaceDown_ = false;
    bool hovered_ = false;
    bool default_ = false;
    bool cancel_ = false;
};

} // namespace pel::controls
