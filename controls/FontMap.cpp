/*
 * Translates between the fonts named in the designs and those drawn on screen. One table of faces
 * serves both screenFamily, for fonts the controls build themselves, and installSubstitutions, for
 * fonts that Qt resolves. Font properties stay in design terms, face and points, and pass through
 * toScreen just before drawing; byHeight instead starts from a logical height in pixels.
 */
#include "controls/FontMap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <cmath>

namespace pel::controls {

namespace {

// The faces the designs use and the installed family that draws each of them.
struct FaceSubstitute {
    const char* design;
    const char* screen;
};
constexpr FaceSubstitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

} // namespace

// Ignores case and surrounding blanks, so " arial " is found. An unknown face is returned exactly
// as given, blanks included.
QString FontMap::screenFamily(const QString& designFace)
{
    const QString face = designFace.trimmed().toLower();
    for (const FaceSubstitute& s : kSubstitutes)
        if (face == QString::fromLatin1(s.design).toLower())
            return QString::fromLatin1(s.screen);
    return designFace;
}

void FontMap::installSubstitutions()
{
    static const bool done = [] {
        for (const FaceSubstitute& s : kSubstitutes)
            QFont::insertSubstitution(QString::fromLatin1(s.design), QString::fromLatin1(s.screen));
        return true;
    }();
    (void)done;
}

QFont FontMap::designFont(const QString& face, double points, bool bold, bool italic)
{
    QFont font(face);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont FontMap::ambientFont(const QWidget* container)
{
    // WA_SetFont marks a font set on the container itself; one that is merely inherited does not
    // count.
    if (container && container->testAttribute(Qt::WA_SetFont))
        return container->font();
    return designFont(QStringLiteral("MS Sans Serif"), 8);
}

double FontMap::pointSize(const QFont& font)
{
    // A QFont holds either points or pixels and reports -1 for the other. 13 pixels read back as
    // 9.75 points; 8 is the last resort.
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    if (font.pixelSize() > 0)
        return font.pixelSize() * 72.0 / kDesignDpi;
    return 8;
}

QFont FontMap::toScreen(const QFont& design)
{
    QFont font(design);
    font.setFamilies({screenFamily(design.family())});
    if (design.pointSizeF() > 0) {
        // GDI rounds points * dpi / 72 half away from zero.
        const int pixels = static_cast<int>(std::floor(design.pointSizeF() * kDesignDpi / 72.0 + 0.5));
        // 8 points are 10.67 and give 11 pixels; 10 points are 13.33 and give 13. A font without a
        // point size keeps its pixel size.
        font.setPixelSize(std::max(1, pixels));
    }
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QFont FontMap::byHeight(const QString& face, int logicalHeight, int weight, bool italic)
{
    QFont font(screenFamily(face));
    font.setItalic(italic);
    // Zero or a negative weight means the normal 400; others are held to Qt's range of 1 to 1000.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    if (logicalHeight < 0) {
        font.setPixelSize(-logicalHeight);
    } else if (logicalHeight > 0) {
        font.setPixelSize(logicalHeight);
        // Measures the font at the requested size and scales it so that ascent plus descent fits
        // the cell: for 16, a measured cell of 18 gives 16 * 16 / 18 = 14.2, so 14 pixels.
        const QFontMetrics fm(font);
        const int cell = fm.ascent() + fm.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(logicalHeight * double(logicalHeight) / cell))));
    } else {
        // A height of 0 asks for no particular size and gets 13 pixels.
        font.setPixelSize(13);
    }
    return font;
}

int FontMap::pointsToLogicalHeight(double points, int dpi)
{
    // Points become whole before the conversion: 8.5 gives 8 and so -10, as 8 does, while 10 gives
    // -12. The negative sign is what byHeight reads as a character height.
    const double size = std::nearbyint(points);
    return static_cast<int>(std::nearbyint(1.0 - size * dpi / 72.0));
}

} // namespace pel::controls
