#include "controls/Picture.h"

#include <cmath>

namespace pel::controls {

Picture::Picture(QImage image)
    : object_(true)
    , image_(std::move(image))
{
}

Picture Picture::fromFile(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return Picture();
    return Picture(std::move(image));
}

int Picture::pixelsToHimetric(int pixels)
{
    return static_cast<int>(std::nearbyint(pixels * 2540.0 / 96.0));
}

int Picture::himetricToPixels(int himetric)
{
    return static_cast<int>(std::nearbyint(himetric * 96.0 / 2540.0));
}

} // namespace pel::controls
