#pragma once

#include <QColor>
#include <QVariant>
#include <cstdint>

namespace pel::controls {

// Colour values as the designs store them: 0x00BBGGRR, or a system colour when the
// high bit is set (the low byte is then the index into the system colour table).
class OleColor {
public:
    // System colour values used by the controls and the windows.
    static constexpr std::uint32_t ButtonFace = 0x8000000F;
    static constexpr std::uint32_t ButtonShadow = 0x80000010;
    static constexpr std::uint32_t GrayText = 0x80000011;
    static constexpr std::uint32_t ButtonText = 0x80000012;
    static constexpr std::uint32_t InactiveCaptionText = 0x80000013;
    static constexpr std::uint32_t ButtonHighlight = 0x80000014;
    static constexpr std::uint32_t DarkShadow3D = 0x80000015;
    static constexpr std::uint32_t Light3D = 0x80000016;
    static constexpr std::uint32_t WindowFrame = 0x80000006;

    // The colour that `value` stands for; a system colour is looked up in the one
    // system colour table (an unknown index gives black).
    static QColor toColor(std::uint32_t value);
    // The 0x00BBGGRR value of an opaque colour.
    static std::uint32_t fromColor(const QColor& color);
    // The colour of system colour index `index` (0 to 30).
    static QColor systemColor(int index);
    static bool isSystem(std::uint32_t value) { return (value & 0x80000000u) != 0; }
    // A colour value read from a property bag (stored as a signed or an unsigned
    // 32-bit number); `fallback` when the value is not a number.
    static std::uint32_t fromVariant(const QVariant& value, std::uint32_t fallback);
    // A colour value as the property bags store it.
    static QVariant toVariant(std::uint32_t value) { return QVariant::fromValue<qlonglong>(qlonglong(value)); }
};

} // namespace pel::controls
