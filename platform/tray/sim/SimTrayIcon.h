#pragma once

#include "platform/tray/TrayIcon.h"

#include <vector>

namespace pel::platform::sim {

class SimNotificationArea;

// A simulated tray icon: it keeps what the area would show (the image and tip
// of the last add() or modify()) and raises the mouse events the test driver
// makes on it.
class SimTrayIcon final : public TrayIcon {
public:
    explicit SimTrayIcon(SimNotificationArea& area);
    ~SimTrayIcon() override;
    SimTrayIcon(const SimTrayIcon&) = delete;
    SimTrayIcon& operator=(const SimTrayIcon&) = delete;

    void setImage(const std::string& imageFile) override { image_ = imageFile; }
    std::string image() const override { return image_; }
    void setTip(const std::string& tip) override { tip_ = tip; }
    std::string tip() const override { return tip_; }
    void add() override;
    void modify() override;
    void remove() override;
    bool isShown() const override { return shown_; }
    Subscription subscribe(Callback callback) override;

    // --- what the area shows --------------------------------------------------
    // Image and tip in the area: those of the last add() or modify() while shown.
    const std::string& shownImage() const { return shownImage_; }
    const std::string& shownTip() const { return shownTip_; }
    // Every image the area showed for this icon, in order.
    const std::vector<std::string>& imageHistory() const { return imageHistory_; }

    // Raises one mouse event to the listeners (a hidden icon hears nothing).
    void raise(const TrayMouseEvent& event);
    // Raises an event that ends a gesture begun while the icon was shown (the
    // release after a double click): it reaches the listeners even when the
    // program has removed the icon since.
    void raiseGestureEnd(const TrayMouseEvent& event);

private:
    void show();

    SimNotificationArea& area_;
    std::string image_;
    std::string tip_;
    std::string shownImage_;
    std::string shownTip_;
    std::vector<std::string> imageHistory_;
    bool shown_ = false;
    Listeners<Callback> listeners_;
};

} // namespace pel::platform::sim
