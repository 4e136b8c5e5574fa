#include "controls/FontMap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

#include <cmath>

namespace pel::controls {

QString FontMap::screenFamily(const QString& designFace)
{
    const QString face = designFace.trimmed().toLower();
    if (face == QLatin1String("ms sans serif") || face == QLatin1String("microsoft sans serif")
        || face == QLatin1String("arial") || face == QLatin1String("ms shell dlg"))
        return QStringLiteral("Liberation Sans");
    if (face == QLatin1String("verdana") || face == QLatin1String("tahoma"))
        return QStringLiteral("DejaVu Sans");
    if (face == QLatin1String("times new roman") || face == QLatin1String("ms serif"))
        return QStringLiteral("Liberation Serif");
    if (face == QLatin1String("courier new") || face == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    return designFace;
}

void FontMap::installSubstitutions()
{
    static const bool done = [] {
        for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "Arial", "Verdana", "Tahoma",
                                 "Times New Roman", "MS Serif", "Courier New", "Courier"}) {
            const QString design = QString::fromLatin1(face);
            QFont::insertSubstitution(design, screenFamily(design));
        }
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
    if (container && container->testAttribute(Qt::WA_SetFont))
        return container->font();
    return designFont(QStringLiteral("MS Sans Serif"), 8);
}

double FontMap::pointSize(const QFont& font)
{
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
        font.setPixelSize(std::max(1, pixels));
    }
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QFont FontMap::byHeight(const QString& face, int logicalHeight, int weight, bool italic)
{
    QFont font(screenFamily(face));
    font.setItalic(italic);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    if (logicalHeight < 0) {
        font.setPixelSize(-logicalHeight);
    } else if (logicalHeight > 0) {
        font.setPixelSize(logicalHeight);
        const QFontMetrics fm(font);
        const int cell = fm.ascent() + fm.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(logicalHeight * double(logicalHeight) / cell))));
    } else {
        font.setPixelSize(13);
    }
    return font;
}

int FontMap::pointsToLogicalHeight(double points, int dpi)
{
    const double size = std::nearbyint(points);
    return static_cast<int>(std::nearbyint(1.0 - size * dpi / 72.0));
}

} // namespace pel::controls
