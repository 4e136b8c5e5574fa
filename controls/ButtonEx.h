#pragma once

#include "controls/ControlBase.h"
#include "controls/Picture.h"

#include <QFont>
#include <QImage>
#include <QTimer>

#include <cstdint>

namespace pel::controls {

class PropertyBag;

// The picture button: a push button (style 0) or toggle (style 1) drawn in one of
// three looks: 0 flat (a frame only while hot or pressed), 1 raised, 2 skinned (a
// bitmap per state gives the face, the size and, through the transparent colour,
// the shape). An icon may sit left of the caption, one per state, and the caption
// has an access key ("&") and a highlight colour while hot or pressed. Mouse
// events report twips; MouseEnter and MouseExit come from polling the cursor every
// 100 ms while the mouse is over a non-skinned button.
class ButtonEx : public ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    enum Appearance { Flat = 0, Raised = 1, Skinned = 2 };
    enum State { StateDown = 0, StateUp = 1, StateOver = 2, StateDisabled = 3, StateFocused = 4 };
    enum Style { PushButton = 0, ToggleButton = 1 };
    static constexpr std::uint32_t kKeyFromIcon = 0xFFFFFFFF; // TransparentColor -1

    explicit ButtonEx(QWidget* parent = nullptr);

    int appearance() const { return appearance_; }
    void setAppearance(int value);
    std::uint32_t backColor() const { return backColor_; }
    void setBackColor(std::uint32_t color);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    int captionOffsetX() const { return captionOffsetX_; }
    void setCaptionOffsetX(int pixels);
    int captionOffsetY() const { return captionOffsetY_; }
    void setCaptionOffsetY(int pixels);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    std::uint32_t foreColor() const { return foreColor_; }
    void setForeColor(std::uint32_t color);
    QFont font() const { return font_; } // the design font (face, points)
    void setFont(const QFont& font);
    std::uint32_t highlightColor() const { return highlightColor_; }
    void setHighlightColor(std::uint32_t color);
    bool highlightPicture() const { return highlightPicture_; }
    void setHighlightPicture(bool on);
    Picture mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const Picture& icon);
    int mousePointer() const { return mousePointer_; }
    void setMousePointer(int pointer);
    Picture picture() const { return picture_; }
    void setPicture(const Picture& picture);
    Picture pictureDisabled() const { return pictureDisabled_; }
    void setPictureDisabled(const Picture& picture);
    Picture pictureDown() const { return pictureDown_; }
    void setPictureDown(const Picture& picture);
    Picture pictureFocus() const { return pictureFocus_; }
    void setPictureFocus(const Picture& picture);
    int pictureOffsetX() const { return pictureOffsetX_; }
    void setPictureOffsetX(int pixels);
    int pictureOffsetY() const { return pictureOffsetY_; }
    void setPictureOffsetY(int pixels);
    Picture pictureOver() const { return pictureOver_; }
    void setPictureOver(const Picture& picture);
    bool rightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool on);
    Picture skinDisabled() const { return skinDisabled_; }
    void setSkinDisabled(const Picture& skin);
    Picture skinDown() const { return skinDown_; }
    void setSkinDown(const Picture& skin);
    Picture skinFocus() const { return skinFocus_; }
    void setSkinFocus(const Picture& skin);
    Picture skinOver() const { return skinOver_; }
    void setSkinOver(const Picture& skin);
    Picture skinUp() const { return skinUp_; }
    void setSkinUp(const Picture& skin);
    int style() const { return style_; }
    void setStyle(int style);
    std::uint32_t transparentColor() const { return transparentColor_; }
    void setTransparentColor(std::uint32_t color);
    int value() const { return value_; }
    void setValue(int value);
    int whatsThisHelpID() const { return whatsThisHelpID_; }
    void setWhatsThisHelpID(int id);

    // Repaints in draw state `state` (0 down, 1 up, 2 over, 3 disabled, 4 focused).
    void Redraw(int state);
    int drawState() const { return drawState_; }
    // The container's ambient DisplayAsDefault: shown like the focus.
    void setDisplayAsDefault(bool on);
    bool hasFocusLook() const { return focus_; }
    QChar accessKey() const { return accessKey_; }
    // Where the state icon was last placed (its holder), and whether it shows one.
    QPoint iconPosition() const { return holderPos_; }
    bool showsIcon() const { return holderShows_; }
    // Where the caption text was last drawn (its top left).
    QPoint captionPosition() const { return captionPos_; }
    const QImage& surface() const { return surface_; }

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    // Top left of the caption text: W, H the surface, textW, textH the caption's
    // size, iconRight the icon holder's right edge (or -1 without an icon), k -1
    // while a pressed button has a Picture object.
    static QPoint captionOrigin(int w, int h, int textW, int textH, int iconRight, int k, int state);
    // Top left of the icon: h the icon's height.
    static QPoint iconOrigin(int w, int h, int iconH, bool skinned, int state);

    QTimer Timer1;

signals:
    void Click();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseEnter();
    void MouseExit();
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void Resize();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void widgetEnabledChanged(bool on) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void repaintCurrent() { Redraw(drawState_); }
    void pressFromKeyboard();
    void releaseFromKeyboard();
    void RaiseEvents(const char* name);
    void DrawStandard(int state, bool focusLook);
    void DrawSkin(int state, bool focusLook);
    void DrawPicture(int state);
    void DrawCaption(int state);
    const Picture& skinFor(int state) const;
    const Picture& iconFor(int state) const;
    void timerTick(bool pointerLeft);
    void applyCursor();

    QImage surface_;
    bool inRedraw_ = false;
    int drawState_ = StateDown;
    QString lastEnterExit_;
    bool focus_ = false;
    bool spaceDown_ = false;
    QChar accessKey_;
    int shortcutId_ = 0;
    QPoint holderPos_;
    QSize holderSize_;
    bool holderShows_ = false;
    QPoint captionPos_;

    int appearance_ = Raised;
    std::uint32_t backColor_ = 0x8000000F;
    QString caption_ = QStringLiteral("ButtonEx1");
    int captionOffsetX_ = 0;
    int captionOffsetY_ = 0;
    bool enabled_ = true;
    std::uint32_t foreColor_ = 0x80000012;
    QFont font_;
    std::uint32_t highlightColor_ = 0x80000012;
    bool highlightPicture_ = false;
    Picture mouseIcon_;
    int mousePointer_ = 0;
    Picture picture_;
    Picture pictureDisabled_;
    Picture pictureDown_;
    Picture pictureFocus_;
    int pictureOffsetX_ = 0;
    int pictureOffsetY_ = 0;
    Picture pictureOver_;
    bool rightToLeft_ = false;
    Picture skinDisabled_;
    Picture skinDown_;
    Picture skinFocus_;
    Picture skinOver_;
    Picture skinUp_;
    int style_ = PushButton;
    std::uint32_t transparentColor_ = 0x00FF0000;
    int value_ = 1;
    int whatsThisHelpID_ = 0;
};

} // namespace pel::controls
