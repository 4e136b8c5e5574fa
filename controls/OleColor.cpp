#include "controls/OleColor.h"

#include <array>

namespace pel::controls {

namespace {

// The classic desktop colour scheme, 0xRRGGBB by system colour index.
constexpr std::array<std::uint32_t, 31> kSystemColors = {
    0xC0C0C0, // 0 scroll bar
    0x3A6EA5, // 1 desktop
    0x0A246A, // 2 active caption
    0x808080, // 3 inactive caption
    0xD4D0C8, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xD4D0C8, // 10 active border
    0xD4D0C8, // 11 inactive border
    0x808080, // 12 application workspace
    0x0A246A, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xD4D0C8, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xD4D0C8, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x404040, // 21 3-D dark shadow
    0xD4D0C8, // 22 3-D light
    0x000000, // 23 tooltip text
    0xFFFFE1, // 24 tooltip background
    0xB5B5B5, // 25 (unused)
    0x000080, // 26 hot-tracked item
    0xA6CAF0, // 27 gradient of the active caption
    0xC0C0C0, // 28 gradient of the inactive caption
    0x316AC5, // 29 menu highlight
    0xD4D0C8, // 30 menu bar
};

} // namespace

QColor OleColor::systemColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return QColor(0, 0, 0);
    return QColor::fromRgb(kSystemColors[static_cast<std::size_t>(index)]);
}

QColor OleColor::toColor(std::uint32_t value)
{
    if (isSystem(value))
        return systemColor(static_cast<int>(value & 0xFFu));
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

std::uint32_t OleColor::fromColor(const QColor& color)
{
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8)
           | (static_cast<std::uint32_t>(color.blue()) << 16);
}

std::uint32_t OleColor::fromVariant(const QVariant& value, std::uint32_t fallback)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok ? static_cast<std::uint32_t>(n) : fallback;
}

} // namespace pel::controls
