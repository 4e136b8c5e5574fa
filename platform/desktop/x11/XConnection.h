#pragma once

#include "platform/core/Result.h"
#include "platform/desktop/Listeners.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace pel::platform::x11 {

// A connection of the program's own to an X server, read on the GUI thread: a
// QSocketNotifier hands what the server sends to the event listeners. It never
// grabs the server, the pointer or the keyboard.
//
// Nothing waits long on the server: awaitReplies() gives up after ReplyLimit.
// A local server answers in well under a millisecond; it stays silent only
// while another client holds a server grab, and the program must not freeze
// with it.
class XConnection final {
public:
    static constexpr std::chrono::milliseconds ReplyLimit{500};

    // Connects to `display` (empty: $DISPLAY) and reads the atoms of the
    // window manager conventions; an Error says why it could not.
    static Result<std::unique_ptr<XConnection>> open(const std::string& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* xcb() const { return connection_; }
    xcb_ewmh_connection_t* ewmh() { return &ewmh_; }
    xcb_window_t root() const { return screen_->root; }
    int screenNumber() const { return screenNumber_; }
    const xcb_screen_t& screen() const { return *screen_; }
    // An atom of the ICCCM conventions that xcb-ewmh does not hold.
    xcb_atom_t wmProtocols() const { return wmProtocols_; }
    xcb_atom_t wmDeleteWindow() const { return wmDeleteWindow_; }
    xcb_atom_t wmChangeState() const { return wmChangeState_; }

    using EventListener = std::function<void(const xcb_generic_event_t&)>;
    // Every event from the server, in order, on the GUI thread.
    [[nodiscard]] Subscription onEvent(EventListener listener);
    // Delivers the events that have come: with `readSocket`, those waiting on
    // the socket too, otherwise only those read already (no system call).
    void pump(bool readSocket = true);

    // Sends what is buffered.
    void flush();
    // Waits until the server has answered every request sent so far, at most
    // ReplyLimit. False when it did not: the replies of those requests must not
    // be waited for (discard them).
    bool awaitReplies();
    // The connection broke (the server went away): nothing more comes.
    bool broken() const;

private:
    XConnection() = default;

    xcb_connection_t* connection_ = nullptr;
    const xcb_screen_t* screen_ = nullptr;
    int screenNumber_ = 0;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmhReady_ = false;
    xcb_atom_t wmProtocols_ = XCB_ATOM_NONE;
    xcb_atom_t wmDeleteWindow_ = XCB_ATOM_NONE;
    xcb_atom_t wmChangeState_ = XCB_ATOM_NONE;
    Listeners<EventListener> listeners_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool pumping_ = false;
    bool pumpPosted_ = false;
};

} // namespace pel::platform::x11
