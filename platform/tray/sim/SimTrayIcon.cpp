/*
 * Separates what the program stored from what the area shows: show() copies one to the other, and
 * add() and modify() are the ways to it.
 */
#include "platform/tray/sim/SimTrayIcon.h"

#include "platform/tray/sim/SimNotificationArea.h"

namespace pel::platform::sim {

SimTrayIcon::SimTrayIcon(SimNotificationArea& area)
    : area_(area)
{
    area_.iconCreated(this);
}

SimTrayIcon::~SimTrayIcon()
{
    area_.iconDestroyed(this);
}

void SimTrayIcon::show()
{
    shownImage_ = image_;
    shownTip_ = tip_;
    // Repeats count: add() and then modify() with the same image leave two entries.
    imageHistory_.push_back(image_);
}

void SimTrayIcon::add()
{
    shown_ = true;
    show();
}

void SimTrayIcon::modify()
{
    if (shown_)
        show();
}

void SimTrayIcon::remove()
{
    shown_ = false;
    shownImage_.clear();
    shownTip_.clear();
}

Subscription SimTrayIcon::subscribe(Callback callback)
{
    return listeners_.connect(std::move(callback));
}

void SimTrayIcon::raise(const TrayMouseEvent& event)
{
    if (shown_)
        listeners_(event);
}

void SimTrayIcon::raiseGestureEnd(const TrayMouseEvent& event)
{
    // Skips the shown_ test of raise(), but the icon itself must still exist.
    listeners_(event);
}

} // namespace pel::platform::sim
