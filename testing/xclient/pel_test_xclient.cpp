// A tiny X client for the tests of the X11 desktop: opens top-level windows
// with a given title and class, as a program of this machine (WM_CLIENT_MACHINE,
// _NET_WM_PID) that takes WM_DELETE_WINDOW, and ends once all are closed.
//
//     pel_test_xclient --title T --class C [--count N] [--geometry X,Y,W,H]
//                      [--ignore-close] [--no-machine]
//
// With --count, the windows are titled "T 0", "T 1", ... Once every window is
// mapped it writes their ids, one a line in decimal, and "ready" to standard
// output.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// What the client does without arguments. A count of 0 still opens one window, but without a
// number in its title.
struct Options {
    std::string title = "pel test window";
    std::string className = "PelTestClient";
    int count = 0;
    int x = 50, y = 50, width = 320, height = 200;
    bool ignoreClose = false;
    bool machine = true;
};

// Returns the server's id for a name, creating it if it is new (the 0 is only_if_exists). Each
// call waits for its reply; a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Replaces a text property, in units of 8 bits. The length comes from the string's size, so zero
// bytes inside the text are kept, which WM_CLASS needs.
void setText(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& text)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, static_cast<std::uint32_t>(text.size()),
                        text.data());
}

// Returns false on an unknown option, and also when an option that takes a value comes last
// without one. A short geometry changes just the numbers it gives: "10,20" sets x and y and keeps
// 320 by 200.
bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--title" && hasValue)
            o.title = argv[++i];
        else if (arg == "--class" && hasValue)
            o.className = argv[++i];
        else if (arg == "--count" && hasValue)
            o.count = std::atoi(argv[++i]);
        else if (arg == "--geometry" && hasValue)
            std::sscanf(argv[++i], "%d,%d,%d,%d", &o.x, &o.y, &o.width, &o.height);
        else if (arg == "--ignore-close")
            o.ignoreClose = true;
        else if (arg == "--no-machine")
            o.machine = false;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s --title T --class C [--count N] [--geometry X,Y,W,H] [--ignore-close] "
                     "[--no-machine]\n",
                     argv[0]);
        return 2;
    }
    int screenNumber = 0;
    // A null name makes xcb read DISPLAY, which is how XTestClient chooses the display. The result
    // is not null even on failure, so the error has to be asked for.
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X display\n");
        return 1;
    }
    // Steps to the screen that the display name selects: ":7.1" moves on once from the first.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
    const xcb_atom_t netName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t netPid = atom(c, "_NET_WM_PID");
    // Zeroed, with one byte held back from gethostname(), so that a name cut short still ends in a
    // zero.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // WM_CLASS is two strings, instance and class, each ended by a zero byte; both get the same
    // text here, so "C" gives four bytes.
    const std::string classValue = o.className + '\0' + o.className + '\0';
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());

    // The set tells which windows are still open. It sorts by id, so the vector keeps the order of
    // creation for the output.
    std::set<xcb_window_t> open;
    std::vector<xcb_window_t> order;
    const int count = o.count > 0 ? o.count : 1;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t w = xcb_generate_id(c);
        // The values must stand in the order of their mask bits, background pixel before event
        // mask. Structure events bring the MapNotify that the loop below waits for.
        const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, static_cast<std::int16_t>(o.x),
                          static_cast<std::int16_t>(o.y), static_cast<std::uint16_t>(o.width),
                          static_cast<std::uint16_t>(o.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        const std::string title = o.count > 0 ? o.title + " " + std::to_string(i) : o.title;
        setText(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, title);
        setText(c, w, netName, utf8, title);
        setText(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, classValue);
        if (o.machine) {
            setText(c, w, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        // Announces that the window takes close requests as messages; a window manager may
        // otherwise cut the client's connection. The properties are set before mapping, so they
        // are there when the window manager first handles the window. This is done under
        // --ignore-close too.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, protocols, XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        xcb_map_window(c, w);
        open.insert(w);
        order.push_back(w);
    }
    // xcb buffers requests, so they are sent before the wait for their events starts.
    xcb_flush(c);

    // Shrinks with each window's first MapNotify. A window that is mapped again later erases
    // nothing, so the ids are written just once.
    std::set<xcb_window_t> unmapped = open;
    // Gives null when the connection breaks, for instance because the server has ended; the
    // program then leaves the loop and exits with 0.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // The top bit marks events sent by another client, as close requests are; without masking
        // it they would match no case.
        switch (event->response_type & ~0x80) {
        case XCB_MAP_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (unmapped.erase(e->window) && unmapped.empty()) {
                for (xcb_window_t w : order)
                    std::printf("%u\n", w);
                std::printf("ready\n");
                // Output to a pipe is held back in a buffer, and the parent would otherwise wait
                // for "ready" until its deadline.
                std::fflush(stdout);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
            // Under --ignore-close the request is dropped here, so the window stays and the
            // program runs on until it is killed or loses the display.
            if (e->type != protocols || e->data.data32[0] != deleteWindow || o.ignoreClose)
                break;
            xcb_destroy_window(c, e->window);
            xcb_flush(c);
            open.erase(e->window);
            // Closing one of several windows leaves the others running; closing the last one ends
            // the program.
            if (open.empty()) {
                xcb_disconnect(c);
                return 0;
            }
            break;
        }
        default: break;
        }
    }
    return 0;
}
