#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace pel::controls {

// Fonts of the designs on this machine. A font property holds the design's face
// name and size in points ("MS Sans Serif", 8); drawing uses the screen font that
// stands in for it: an installed face of similar metrics, sized in pixels at the
// designs' 96 pixels per inch (15 twips to the pixel), whatever the screen reports.
class FontMap {
public:
    static constexpr int kDesignDpi = 96;

    // The installed family drawn for a design face ("MS Sans Serif" -> Liberation
    // Sans, "Verdana" -> DejaVu Sans, ...); unknown faces are kept as they are.
    static QString screenFamily(const QString& designFace);
    // A font property value: face and size in points.
    static QFont designFont(const QString& face, double points, bool bold = false, bool italic = false);
    // The container's ambient font: the font its design set, else "MS Sans Serif" 8.
    static QFont ambientFont(const QWidget* container);
    // The screen font for a font property value, sized in pixels.
    static QFont toScreen(const QFont& design);
    // A font chosen by logical height as the text-drawing layer expects: a negative
    // height is the character height in pixels, a positive one the cell height.
    static QFont byHeight(const QString& face, int logicalHeight, int weight = 400, bool italic = false);
    // Registers the stand-ins with Qt's font substitution, so that plain Qt widgets
    // given a design face draw with the same installed face. Done once per process
    // (every control does it on creation).
    static void installSubstitutions();
    // round(1 - round(points) * dpi / 72), halves to even: 8 points gives -10 at 96 dpi.
    static int pointsToLogicalHeight(double points, int dpi = kDesignDpi);
    // The size in points of a font property value (its pixel size read back at 96 dpi).
    static double pointSize(const QFont& font);
};

} // namespace pel::controls
