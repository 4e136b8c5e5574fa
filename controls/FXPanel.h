#pragma once

#include "controls/ControlBase.h"

#include <QFont>
#include <QImage>
#include <QVariant>

#include <cstdint>

class QLabel;

namespace pel::controls {

class PropertyBag;

// The panel of the windows' title bars, status fields and control groups: one fill
// colour or a banded vertical gradient, an optional one-pixel 3-D border and an
// optional one-line caption. Sizes are twips (15 to the pixel). Every property
// assignment repaints at once unless FastDraw is on.
class FXPanel : public ControlBase {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Tip READ tip WRITE setTip)
    Q_PROPERTY(QVariant Tag READ tag WRITE setTag)

public:
    enum Alignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit FXPanel(QWidget* parent = nullptr);

    std::uint32_t backColor() const { return backColor_; }
    void setBackColor(std::uint32_t color);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on); // hides QWidget::setEnabled; both paths end here
    QString caption() const { return caption_; }
    void setCaption(const QString& text);
    QVariant tag() const { return tag_; }
    void setTag(const QVariant& tag);
    bool gradient() const { return gradient_; }
    void setGradient(bool on);
    int redAmount() const { return red_; }
    void setRedAmount(int value); // clamped to 0..256
    int greenAmount() const { return green_; }
    void setGreenAmount(int value); // clamped to 0..256
    int blueAmount() const { return blue_; }
    void setBlueAmount(int value); // clamped to 0..256
    int colorStep() const { return colorStep_; }
    void setColorStep(int value); // clamped to -10..10
    bool topToBottom() const { return topToBottom_; }
    void setTopToBottom(bool on);
    std::uint32_t lightBorder() const { return lightBorder_; }
    void setLightBorder(std::uint32_t color);
    std::uint32_t darkBorder() const { return darkBorder_; }
    void setDarkBorder(std::uint32_t color);
    std::uint32_t foreColor() const { return foreColor_; }
    void setForeColor(std::uint32_t color);
    int alignment() const { return alignment_; }
    void setAlignment(int alignment);
    QFont font() const { return font_; } // the design font (face, points)
    void setFont(const QFont& font);
    int resolution() const { return resolution_; }
    void setResolution(int value); // below 0 gives 10, above 255 gives 255
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style); // 1 draws the border
    bool fastDraw() const { return fastDraw_; }
    void setFastDraw(bool on);
    // Shows again what is drawn, without drawing anything anew.
    void Refresh();
    QString tip() const { return tip_; }
    void setTip(const QString& text); // the caption's tooltip

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    QLabel* captionLabel() const { return lblCaption_; }
    const QImage& surface() const { return surface_; }

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void widgetEnabledChanged(bool on) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed(const QString& key);
    void PaintPanel();
    void showCaptionText();
    void DrawGradient(int r, int g, int b, bool topToBottom, int step);
    void clearSurface();
    QFont defaultFont() const;

    QLabel* lblCaption_ = nullptr;
    QImage surface_;
    std::uint32_t surfaceBack_ = 0x8000000F;

    std::uint32_t backColor_ = 0xC0C0C0;
    bool enabled_ = true;
    QString caption_;
    QVariant tag_ = QString();
    bool gradient_ = false;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    int colorStep_ = -1;
    bool topToBottom_ = false;
    std::uint32_t lightBorder_ = 0xFFFFFF;
    std::uint32_t darkBorder_ = 0x808080;
    std::uint32_t foreColor_ = 0;
    int alignment_ = AlignLeft;
    QFont font_;
    int resolution_ = 63;
    int borderStyle_ = 1;
    bool fastDraw_ = false;
    QString tip_;
};

} // namespace pel::controls
