#include "engine/ModMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace pel::engine {

void CenterForm(QWidget& frm)
{
    const QScreen* screen = frm.screen() ? frm.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = frm.frameGeometry().size();
    const double left = area.width() / 2.0 - size.width() / 2.0;
    const double top = area.height() / 2.0 - size.height() / 2.0;
    frm.move(area.x() + static_cast<int>(left), frm.y());
    frm.move(frm.x(), area.y() + static_cast<int>(top));
}

} // namespace pel::engine
