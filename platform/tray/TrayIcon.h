#pragma once

#include "platform/desktop/Listeners.h"

#include <functional>
#include <string>

namespace pel::platform {

// Mouse buttons as the icon reports them.
namespace tray_button {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
} // namespace tray_button

// What the mouse did on an icon of the notification area.
struct TrayMouseEvent {
    enum class Kind { Move, Down, Up, DoubleClick };
    Kind kind = Kind::Move;
    int button = 0; // tray_button::..., 0 for Move

    friend bool operator==(const TrayMouseEvent&, const TrayMouseEvent&) = default;
};

// One icon in the notification area (the tray) of the desktop.
//
// The icon is created hidden. Its image and tip are only stored by their
// setters: add() puts the icon into the area with what is stored, modify()
// shows what is stored now, remove() takes the icon out again. Destroying a
// shown icon removes it.
//
// Mouse activity on a shown icon arrives as events on the GUI thread, in the
// order a user makes them. A click is a press and a release; a double click is
// press, release, double click, release: the double click is always followed by
// the release of the same button, so a listener can tell the last release of a
// double click from a single click's.
class TrayIcon {
public:
    using Callback = std::function<void(const TrayMouseEvent&)>;

    virtual ~TrayIcon() = default;

    // The image: a picture file or a Qt resource path (":/...").
    virtual void setImage(const std::string& imageFile) = 0;
    virtual std::string image() const = 0;
    virtual void setTip(const std::string& tip) = 0;
    virtual std::string tip() const = 0;

    virtual void add() = 0;
    virtual void modify() = 0;
    virtual void remove() = 0;
    virtual bool isShown() const = 0;

    // Events until the subscription goes.
    [[nodiscard]] virtual Subscription subscribe(Callback callback) = 0;
};

} // namespace pel::platform
