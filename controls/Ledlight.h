#pragma once

#include "controls/ControlBase.h"

#include <QImage>

class QLabel;

namespace pel::controls {

class PropertyBag;

// A small status light: 0 unlit, 1 green, 2 yellow, 3 red; any other Color leaves
// the picture as it was. Always 18 x 17 pixels (270 x 255 twips).
class Ledlight : public ControlBase {
    Q_OBJECT

public:
    enum LedColor { Unlit = 0, Green = 1, Yellow = 2, Red = 3 };
    static constexpr int kWidth = 18;
    static constexpr int kHeight = 17;

    explicit Ledlight(QWidget* parent = nullptr);

    int color() const { return color_; }
    void setColor(int color);

    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    const QImage& surface() const { return surface_; }
    // The 16 x 16 LED picture of colour 0 to 3 (with transparency).
    static const QImage& ledPicture(int color);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void DrawLed();

    QLabel* pctGround_ = nullptr;
    QImage surface_;
    int color_ = Unlit;
};

} // namespace pel::controls
