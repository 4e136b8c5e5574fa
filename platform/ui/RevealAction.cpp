/*
 * Masks a line edit and adds a checkable eye action that switches between masked and plain text.
 * The action's checked state drives the echo mode, the icon and the tooltip together.
 */
#include "platform/ui/RevealAction.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace pel::platform {

namespace {

// An eye, open (text shown) or struck through (text masked).
QIcon eyeIcon(bool open)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.4));
    QPainterPath lid;
    lid.moveTo(1.5, 8);
    // A curve reaches halfway to its control point: with ends at y 8 and control points at y 1 and
    // 15, the lid spans 4.5 to 11.5.
    lid.quadTo(8, 1, 14.5, 8);
    lid.quadTo(8, 15, 1.5, 8);
    painter.drawPath(lid);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawEllipse(QPointF(8, 8), 2.2, 2.2);
    if (!open)
        painter.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
    return QIcon(picture);
}

} // namespace

QAction* addRevealAction(QLineEdit* box)
{
    // The masked state is set by hand, with matching icon and tooltip, because toggled fires only
    // on a change. The box must not be null.
    box->setEchoMode(QLineEdit::Password);
    auto* action = new QAction(eyeIcon(false), QStringLiteral("Show"), box);
    action->setObjectName(QStringLiteral("reveal"));
    action->setCheckable(true);
    action->setToolTip(QStringLiteral("Show"));
    // The box is the action's parent and the connection's context, so the captured pointers do not
    // outlive it.
    QObject::connect(action, &QAction::toggled, box, [box, action](bool shown) {
        box->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        action->setIcon(eyeIcon(shown));
        action->setToolTip(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
    });
    box->addAction(action, QLineEdit::TrailingPosition);
    return action;
}

} // namespace pel::platform
