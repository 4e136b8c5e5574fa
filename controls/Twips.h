#pragma once

#include <QRect>

namespace pel::controls {

// The designs give places and sizes in twips, 15 to the pixel.
inline constexpr int kDesignTwipsPerPixel = 15;

// Pixels of a design length; a fraction of a pixel is dropped.
constexpr int twipsToPixels(int twips)
{
    return twips / kDesignTwipsPerPixel;
}

// A rectangle of a design, in twips: left, top, width and height.
struct TwipsRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr QRect pixels() const
    {
        return {twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), twipsToPixels(height)};
    }
};

} // namespace pel::controls
