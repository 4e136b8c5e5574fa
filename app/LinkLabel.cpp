/*
 * Turns the mouse and key events of a plain label into one callback: attach prepares the label and
 * installs a filter on it, and eventFilter picks out the events that count as a click.
 */
#include "app/LinkLabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace pel::app {

LinkLabel::LinkLabel(QLabel* label, std::function<void()> onClick)
    : QObject(label)
    , onClick_(std::move(onClick))
{
}

void LinkLabel::attach(QLabel* label, std::function<void()> onClick)
{
    label->setCursor(Qt::PointingHandCursor);
    label->setFocusPolicy(Qt::StrongFocus);
    label->installEventFilter(new LinkLabel(label, std::move(onClick)));
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event)
{
    bool run = false;
    if (event->type() == QEvent::MouseButtonRelease)
        run = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        run = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    if (!run)
        return QObject::eventFilter(watched, event);
    // Returning true ends the event here, so the label itself does not get it.
    onClick_();
    return true;
}

} // namespace pel::app
