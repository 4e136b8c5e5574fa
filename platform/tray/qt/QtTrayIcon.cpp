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
    // A listener may destroy the icon while Qt's icon is still sending its signal.
    icon_.release()->deleteLater();
}

void QtTrayIcon::activate(QSystemTrayIcon::ActivationReason reason)
{
    const std::shared_ptr<Listeners<Callback>> listeners = listeners_;
    for (const TrayMouseEvent& event : eventsFor(reason))
        (*listeners)(event);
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
