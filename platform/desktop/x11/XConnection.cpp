/*
 * Holds a connection to the X display, passes its events to listeners and lets callers wait for
 * replies. The socket notifier calls pump() when data arrive; a posted timer calls it after a
 * wait, since waiting moves events off the socket into XCB's queue. awaitReplies() bounds each
 * wait by ReplyLimit, so a silent server cannot block the program for good.
 */
#include "platform/desktop/x11/XConnection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>

#include <poll.h>

namespace pel::platform::x11 {

namespace {

using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

xcb_atom_t internedAtom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* c, const char* name)
{
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

} // namespace

Result<std::unique_ptr<XConnection>> XConnection::open(const std::string& display)
{
    std::unique_ptr<XConnection> self(new XConnection);
    int screenNumber = 0;
    self->connection_ = xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber);
    // xcb_connect() gives an object even when it fails, so the error is asked for separately and
    // the destructor still disconnects it.
    if (const int error = xcb_connection_has_error(self->connection_))
        return Error{"cannot connect to the X display " + (display.empty() ? std::string("$DISPLAY") : display)
                     + " (XCB error " + std::to_string(error) + ")"};
    self->screenNumber_ = screenNumber;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(self->connection_));
    // Past the last screen rem reaches 0: one screen and number 1 make one step and then the error
    // below.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return Error{"the X display has no screen " + std::to_string(screenNumber)};
    self->screen_ = screens.data;

    // The atoms are asked for together and read once all have come.
    xcb_intern_atom_cookie_t* ewmhCookies = xcb_ewmh_init_atoms(self->connection_, &self->ewmh_);
    const auto protocols = internAtom(self->connection_, "WM_PROTOCOLS");
    const auto deleteWindow = internAtom(self->connection_, "WM_DELETE_WINDOW");
    const auto changeState = internAtom(self->connection_, "WM_CHANGE_STATE");
    if (!self->awaitReplies()) {
        std::free(ewmhCookies); // the connection goes with its unread replies
        return Error{"the X display did not answer within " + std::to_string(ReplyLimit.count()) + " ms"};
    }
    self->ewmhReady_ = xcb_ewmh_init_atoms_replies(&self->ewmh_, ewmhCookies, nullptr) != 0;
    if (!self->ewmhReady_)
        return Error{"the X display gave none of the window manager atoms"};
    self->wmProtocols_ = internedAtom(self->connection_, protocols);
    self->wmDeleteWindow_ = internedAtom(self->connection_, deleteWindow);
    self->wmChangeState_ = internedAtom(self->connection_, changeState);

    self->notifier_ =
        std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(self->connection_), QSocketNotifier::Read);
    XConnection* raw = self.get();
    // raw stays valid in the lambda because the notifier is both sender and context, and the
    // destructor resets it first.
    QObject::connect(self->notifier_.get(), &QSocketNotifier::activated, self->notifier_.get(), [raw] {
        raw->pump(true);
        // A closed socket stays readable, so the notifier would otherwise fire without end.
        if (raw->broken())
            raw->notifier_->setEnabled(false);
    });
    return self;
}

XConnection::~XConnection()
{
    // The notifier goes before xcb_disconnect() closes its descriptor, and a pump still posted
    // goes with it.
    notifier_.reset();
    if (ewmhReady_)
        xcb_ewmh_connection_wipe(&ewmh_);
    if (connection_)
        xcb_disconnect(connection_);
}

Subscription XConnection::onEvent(EventListener listener)
{
    return listeners_.connect(std::move(listener));
}

void XConnection::pump(bool readSocket)
{
    if (pumping_) // a listener asked again: the loop below goes on with it
        return;
    pumping_ = true;
    for (;;) {
        EventPtr event(readSocket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_),
                       &std::free);
        if (!event)
            break;
        listeners_(*event);
    }
    pumping_ = false;
}

void XConnection::flush()
{
    xcb_flush(connection_);
}

bool XConnection::awaitReplies()
{
    // The server handles a connection's requests in order, so the reply to this last, cheap one
    // means that the earlier ones have been answered too. The focus itself is not used.
    const xcb_get_input_focus_cookie_t mark = xcb_get_input_focus(connection_);
    xcb_flush(connection_);
    const auto deadline = std::chrono::steady_clock::now() + ReplyLimit;
    bool answered = false;
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, mark.sequence, &reply, &error)) {
            std::free(reply);
            std::free(error);
            // The poll also reports success at once when the connection is broken.
            answered = !broken();
            break;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // Only the mark is given up here; on false the caller sees to its own cookies.
            xcb_discard_reply(connection_, mark.sequence);
            break;
        }
        // The time left was cut to whole milliseconds, so one is added: 2.7 ms polls for 3, not 2.
        // An early wake-up goes round the loop with the deadline unchanged.
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()) + 1);
    }
    // Events read while waiting sit in XCB's queue, where the socket notifier
    // does not see them.
    if (notifier_ && !pumpPosted_) {
        // Several waits in a row post one pump. The flag is cleared before pump() runs, so a
        // listener that waits can post the next.
        pumpPosted_ = true;
        QTimer::singleShot(0, notifier_.get(), [this] {
            pumpPosted_ = false;
            pump(false);
        });
    }
    return answered;
}

bool XConnection::broken() const
{
    return xcb_connection_has_error(connection_) != 0;
}

} // namespace pel::platform::x11
