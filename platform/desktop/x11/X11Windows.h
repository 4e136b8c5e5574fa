#pragma once

#include "platform/desktop/Listeners.h"
#include "platform/desktop/x11/XConnection.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pel::platform::x11 {

// What the program knows of one top-level window of the X display: the
// properties that the window manager conventions give it.
struct ClientWindow {
    xcb_window_t id = 0;
    std::string className; // WM_CLASS, its class part
    std::string title;     // _NET_WM_NAME, else WM_NAME
    bool mapped = false;
    bool hidden = false; // _NET_WM_STATE_HIDDEN (minimized)
    bool maximized = false;
    bool above = false;        // _NET_WM_STATE_ABOVE
    std::uint32_t process = 0; // _NET_WM_PID, 0 when unknown
    bool thisHost = false;     // WM_CLIENT_MACHINE names this machine
    bool takesDelete = false;  // WM_DELETE_WINDOW among its WM_PROTOCOLS
    bool stale = true;         // a property changed since it was read
};

// The top-level windows of an X display (the window manager's client list),
// kept up to date from the server's events: a window's properties are read
// again only after the server said that they changed, so that looking at
// every window often costs no round trip. Windows are watched for property
// and structure changes (event masks of this connection only; nothing is
// grabbed).
class X11Windows final {
public:
    explicit X11Windows(XConnection& connection);
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // Takes in the events that have come (with `readSocket`, those waiting on
    // the socket too) and reads again what they said had changed, all windows
    // in one batch of requests.
    void refresh(bool readSocket);
    // The windows in stacking order, the top first.
    const std::vector<xcb_window_t>& stacking() const { return stacking_; }
    // The window, read up to date; null when it is not a top-level window.
    const ClientWindow* find(xcb_window_t window);
    xcb_window_t activeWindow();
    // Whether the window manager takes _NET_CLOSE_WINDOW.
    bool managerCloses();
    // Counts the changes of _NET_ACTIVE_WINDOW.
    std::uint64_t activeChanges() const { return activeChanges_; }

private:
    void onEvent(const xcb_generic_event_t& event);
    void readStacking();
    void readStale();
    void readRoot();
    void watch(xcb_window_t window);

    XConnection& x_;
    std::string host_;
    std::vector<xcb_window_t> stacking_;
    std::unordered_map<xcb_window_t, ClientWindow> windows_;
    xcb_window_t active_ = 0;
    bool managerCloses_ = false;
    bool stackingStale_ = true;
    bool rootStale_ = true;
    bool anyStale_ = true;
    std::uint64_t activeChanges_ = 0;
    Subscription events_;
};

} // namespace pel::platform::x11
