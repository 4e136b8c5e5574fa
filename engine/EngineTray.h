#pragma once

#include "platform/desktop/Listeners.h"

#include <memory>
#include <vector>

namespace pel::platform {
class TrayIcon;
struct TrayMouseEvent;
} // namespace pel::platform

namespace pel::engine {

class clsMain;

// The engine's side of the tray icon (moTray): it creates and removes the
// icon, shows the icon resources on it and answers the mouse on it.
//
// A left click shows the main window or hides it; a left double click switches
// the engine on or off and hides the window. A double click arrives as press,
// release, double click, release: the double click sets the ignore-next-up
// flag so that its release does not show the window again; the next press
// clears it, so that no later click is ever taken for that release. A right
// click opens the tray menu at the cursor.
class EngineTray {
public:
    static constexpr const char* kTrayTip = "Tavro Pelmora Ruzazavav v.1.3.0.0";

    explicit EngineTray(clsMain& engine);
    ~EngineTray();
    EngineTray(const EngineTray&) = delete;
    EngineTray& operator=(const EngineTray&) = delete;

    // A new icon showing the main window's icon of the moment (the old one
    // goes first).
    void CreateTrayIcon();
    void DestroyTrayIcon();
    // Shows icon resource `number` on the tray icon; false without one.
    bool ShowIcon(int number);

    platform::TrayIcon* moTray() const { return moTray_.get(); }
    bool IgnoreNextUp() const { return ignoreNextUp_; }

    // The icon's events (button 1 left, 2 right, 4 middle).
    void moTray_DblClick(int button);
    void moTray_MouseUp(int button);

private:
    void onMouse(const platform::TrayMouseEvent& event);
    void showTrayMenu();

    clsMain& engine_;
    std::unique_ptr<platform::TrayIcon> moTray_;
    platform::Subscription events_;
    // Icons that renewals removed, with their listeners (see DestroyTrayIcon).
    struct Retired {
        std::unique_ptr<platform::TrayIcon> icon;
        platform::Subscription events;
    };
    std::vector<Retired> retired_;
    int delivering_ = 0; // icon events under way
    bool ignoreNextUp_ = false;
};

} // namespace pel::engine
