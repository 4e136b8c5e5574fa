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
// held on it. Positions in its mouse events are pixels. The keyboard does not click
// it.
class HoverControl : public ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Tip READ tip WRITE setTip)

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

private:
    void Repaint();
    void DrawContent();
    void DrawFrame(bool raised);
    void press();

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
};

} // namespace pel::controls
