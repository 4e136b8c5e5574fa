#include "platform/tray/qt/QtTrayIcon.h"

#include <QIcon>

namespace pel::platform::qt {

namespace {

std::vector<TrayMouseEvent> click(int button)
{
    return {{TrayMouseEvent::Kind::Down, button}, {TrayMouseEvent::Kind::Up, button}};
}

} // namespace

QtTrayIcon::QtTrayIcon()
    : icon_(std::make_unique<QSystemTrayIcon>())
{
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) { activate(reason); });
}

QtTrayIcon::~QtTrayIcon()
{
    if (shown_)
        icon_->hide();
    // A listener may destroy the icon while Qt's icon is still sending its
    // signal: Qt's icon then goes once the event loop turns. Otherwise it goes
    // now: a deferred deletion posted while Qt's own clean-up holds the event
    // queue (the program ending) would never return.
    if (*delivering_ > 0)
        icon_.release()->deleteLater();
}

void QtTrayIcon::activate(QSystemTrayIcon::ActivationReason reason)
{
    // Nothing of this object is touched once the first listener has run: it may
    // have destroyed the icon.
    const std::shared_ptr<Listeners<Callback>> listeners = listeners_;
    const std::shared_ptr<int> delivering = delivering_;
    ++*delivering;
    for (const TrayMouseEvent& event : eventsFor(reason))
        (*listeners)(event);
    --*delivering;
}

std::vector<TrayMouseEvent> QtTrayIcon::eventsFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return click(tray_button::Left);
    case QSystemTrayIcon::Context: return click(tray_button::Right);
    case QSystemTrayIcon::MiddleClick: return click(tray_button::Middle);
    case QSystemTrayIcon::DoubleClick:
        return {{TrayMouseEvent::Kind::DoubleClick, tray_button::Left}, {TrayMouseEvent::Kind::Up, tray_button::Left}};
    case QSystemTrayIcon::Unknown: break;
    }
    return {};
}

void QtTrayIcon::setImage(const std::string& imageFile)
{
    image_ = imageFile;
}

void QtTrayIcon::setTip(const std::string& tip)
{
    tip_ = tip;
}

void QtTrayIcon::sendRecord()
{
    icon_->setIcon(QIcon(QString::fromStdString(image_)));
    icon_->setToolTip(QString::fromStdString(tip_));
}

void QtTrayIcon::add()
{
    sendRecord();
    icon_->show();
    shown_ = true;
}

void QtTrayIcon::modify()
{
    if (shown_)
        sendRecord();
}

void QtTrayIcon::remove()
{
    icon_->hide();
    shown_ = false;
}

Subscription QtTrayIcon::subscribe(Callback callback)
{
    return listeners_->connect(std::move(callback));
}

} // namespace pel::platform::qt
