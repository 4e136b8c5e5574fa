#pragma once

#include "platform/tray/TrayIcon.h"

#include <QSystemTrayIcon>

#include <memory>
#include <vector>

namespace pel::platform::qt {

// An icon of Qt's system tray. Qt reports one activation per click (at the
// press); each becomes the press and release a user made, and a double click
// becomes the double click and its release (eventsFor()).
class QtTrayIcon final : public TrayIcon {
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    void setImage(const std::string& imageFile) override;
    std::string image() const override { return image_; }
    void setTip(const std::string& tip) override;
    std::string tip() const override { return tip_; }
    void add() override;
    void modify() override;
    void remove() override;
    bool isShown() const override { return shown_; }
    Subscription subscribe(Callback callback) override;

    // The mouse events that one activation of Qt's tray icon stands for.
    static std::vector<TrayMouseEvent> eventsFor(QSystemTrayIcon::ActivationReason reason);
    // What Qt's icon reports: the events it stands for, in order, to every
    // listener. A listener may destroy this icon (and make another) on any of
    // them: the rest reach only the listeners still connected to this icon.
    void activate(QSystemTrayIcon::ActivationReason reason);

private:
    void sendRecord();

    std::unique_ptr<QSystemTrayIcon> icon_;
    std::string image_;
    std::string tip_;
    bool shown_ = false;
    // Shared with a delivery under way, which may outlive the icon.
    std::shared_ptr<Listeners<Callback>> listeners_ = std::make_shared<Listeners<Callback>>();
    // How many deliveries of Qt's signal are under way (shared likewise).
    std::shared_ptr<int> delivering_ = std::make_shared<int>(0);
};

} // namespace pel::platform::qt
