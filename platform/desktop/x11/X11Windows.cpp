#include "platform/desktop/x11/X11Windows.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace pel::platform::x11 {

namespace {

std::string thisHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// Latin-1 (the STRING type of WM_NAME) as UTF-8.
std::string latin1ToUtf8(const char* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A property value up to its first NUL.
std::string upToNul(const char* text, std::size_t length)
{
    return std::string(text, std::find(text, text + length, '\0'));
}

// The requests that read one window's properties, sent together.
struct WindowRequests {
    xcb_window_t window = 0;
    xcb_get_property_cookie_t wmClass{};
    xcb_get_property_cookie_t netName{};
    xcb_get_property_cookie_t wmName{};
    xcb_get_property_cookie_t state{};
    xcb_get_property_cookie_t pid{};
    xcb_get_property_cookie_t machine{};
    xcb_get_property_cookie_t protocols{};
    xcb_get_window_attributes_cookie_t attributes{};

    void discardProperties(xcb_connection_t* c) const
    {
        for (unsigned sequence : {wmClass.sequence, netName.sequence, wmName.sequence, state.sequence, pid.sequence,
                                  machine.sequence, protocols.sequence})
            xcb_discard_reply(c, sequence);
    }
    void discard(xcb_connection_t* c) const
    {
        discardProperties(c);
        xcb_discard_reply(c, attributes.sequence);
    }
};

WindowRequests sendRequests(XConnection& x, xcb_window_t window)
{
    xcb_connection_t* c = x.xcb();
    WindowRequests r;
    r.window = window;
    r.wmClass = xcb_icccm_get_wm_class(c, window);
    r.netName = xcb_ewmh_get_wm_name(x.ewmh(), window);
    r.wmName = xcb_icccm_get_wm_name(c, window);
    r.state = xcb_ewmh_get_wm_state(x.ewmh(), window);
    r.pid = xcb_ewmh_get_wm_pid(x.ewmh(), window);
    r.machine = xcb_icccm_get_wm_client_machine(c, window);
    r.protocols = xcb_icccm_get_wm_protocols(c, window, x.wmProtocols());
    r.attributes = xcb_get_window_attributes(c, window);
    return r;
}

std::string titleFrom(XConnection& x, const WindowRequests& r)
{
    xcb_connection_t* c = x.xcb();
    std::string title;
    xcb_ewmh_get_utf8_strings_reply_t net{};
    const bool hasNet = xcb_ewmh_get_wm_name_reply(x.ewmh(), r.netName, &net, nullptr) != 0;
    if (hasNet) {
        title = upToNul(net.strings, net.strings_len);
        xcb_ewmh_get_utf8_strings_reply_wipe(&net);
    }
    xcb_icccm_get_text_property_reply_t name{};
    if (xcb_icccm_get_wm_name_reply(c, r.wmName, &name, nullptr)) {
        if (!hasNet)
            title = name.encoding == XCB_ATOM_STRING ? latin1ToUtf8(name.name, upToNul(name.name, name.name_len).size())
                                                     : upToNul(name.name, name.name_len);
        xcb_icccm_get_text_property_reply_wipe(&name);
    }
    return title;
}

void readState(XConnection& x, const WindowRequests& r, ClientWindow& w)
{
    xcb_ewmh_get_atoms_reply_t state{};
    w.hidden = w.maximized = w.above = false;
    if (!xcb_ewmh_get_wm_state_reply(x.ewmh(), r.state, &state, nullptr))
        return;
    bool vertical = false;
    bool horizontal = false;
    const xcb_ewmh_connection_t& e = *x.ewmh();
    for (std::uint32_t i = 0; i < state.atoms_len; ++i) {
        const xcb_atom_t a = state.atoms[i];
        w.hidden |= a == e._NET_WM_STATE_HIDDEN;
        w.above |= a == e._NET_WM_STATE_ABOVE;
        vertical |= a == e._NET_WM_STATE_MAXIMIZED_VERT;
        horizontal |= a == e._NET_WM_STATE_MAXIMIZED_HORZ;
    }
    w.maximized = vertical && horizontal;
    xcb_ewmh_get_atoms_reply_wipe(&state);
}

} // namespace

X11Windows::X11Windows(XConnection& connection)
    : x_(connection)
    , host_(thisHostName())
{
    events_ = x_.onEvent([this](const xcb_generic_event_t& event) { onEvent(event); });
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x_.xcb(), x_.root(), XCB_CW_EVENT_MASK, &mask);
    x_.flush();
}

void X11Windows::onEvent(const xcb_generic_event_t& event)
{
    switch (event.response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (e.window == x_.root()) {
            if (e.atom == x_.ewmh()->_NET_CLIENT_LIST_STACKING)
                stackingStale_ = true;
            else if (e.atom == x_.ewmh()->_NET_ACTIVE_WINDOW || e.atom == x_.ewmh()->_NET_SUPPORTED)
                rootStale_ = true;
        } else if (auto it = windows_.find(e.window); it != windows_.end()) {
            it->second.stale = anyStale_ = true;
        }
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (auto it = windows_.find(e.window); it != windows_.end())
            it->second.mapped = true;
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
        if (auto it = windows_.find(e.window); it != windows_.end())
            it->second.mapped = false;
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        if (windows_.erase(e.window)) {
            std::erase(stacking_, e.window);
            stackingStale_ = true;
        }
        break;
    }
    default: break;
    }
}

void X11Windows::refresh(bool readSocket)
{
    x_.pump(readSocket);
    if (rootStale_)
        readRoot();
    if (stackingStale_)
        readStacking();
    if (anyStale_)
        readStale();
}

void X11Windows::watch(xcb_window_t window)
{
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(x_.xcb(), window, XCB_CW_EVENT_MASK, &mask);
}

void X11Windows::readRoot()
{
    const auto active = xcb_ewmh_get_active_window(x_.ewmh(), x_.screenNumber());
    const auto supported = xcb_ewmh_get_supported(x_.ewmh(), x_.screenNumber());
    if (!x_.awaitReplies()) {
        xcb_discard_reply(x_.xcb(), active.sequence);
        xcb_discard_reply(x_.xcb(), supported.sequence);
        return;
    }
    rootStale_ = false;
    xcb_window_t now = 0;
    if (!xcb_ewmh_get_active_window_reply(x_.ewmh(), active, &now, nullptr))
        now = 0;
    if (now != active_)
        ++activeChanges_;
    active_ = now;
    xcb_ewmh_get_atoms_reply_t atoms{};
    managerCloses_ = false;
    if (xcb_ewmh_get_supported_reply(x_.ewmh(), supported, &atoms, nullptr)) {
        managerCloses_ = std::find(atoms.atoms, atoms.atoms + atoms.atoms_len, x_.ewmh()->_NET_CLOSE_WINDOW)
                         != atoms.atoms + atoms.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&atoms);
    }
}

void X11Windows::readStacking()
{
    const auto cookie = xcb_ewmh_get_client_list_stacking(x_.ewmh(), x_.screenNumber());
    if (!x_.awaitReplies()) {
        xcb_discard_reply(x_.xcb(), cookie.sequence);
        return;
    }
    stackingStale_ = false;
    xcb_ewmh_get_windows_reply_t list{};
    std::vector<xcb_window_t> stacking;
    if (xcb_ewmh_get_client_list_stacking_reply(x_.ewmh(), cookie, &list, nullptr)) {
        stacking.assign(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    std::reverse(stacking.begin(), stacking.end()); // the list runs from the bottom
    std::unordered_map<xcb_window_t, ClientWindow> kept;
    for (xcb_window_t w : stacking) {
        auto it = windows_.find(w);
        if (it != windows_.end()) {
            kept.emplace(w, std::move(it->second));
        } else {
            // Watched before it is read, so that no change falls in between.
            watch(w);
            ClientWindow fresh;
            fresh.id = w;
            kept.emplace(w, std::move(fresh));
            anyStale_ = true;
        }
    }
    windows_ = std::move(kept);
    stacking_ = std::move(stacking);
}

void X11Windows::readStale()
{
    std::vector<WindowRequests> requests;
    for (auto& [id, w] : windows_) {
        if (w.stale)
            requests.push_back(sendRequests(x_, id));
    }
    if (!x_.awaitReplies()) {
        for (const WindowRequests& r : requests)
            r.discard(x_.xcb());
        return;
    }
    anyStale_ = false;
    xcb_connection_t* c = x_.xcb();
    for (const WindowRequests& r : requests) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(c, r.attributes, nullptr), &std::free);
        if (!attributes) {
            // Gone before it was watched: no event says so. Its id may come back
            // with a new window, which is then read as new.
            r.discardProperties(c);
            windows_.erase(r.window);
            std::erase(stacking_, r.window);
            continue;
        }
        ClientWindow& w = windows_[r.window];
        w.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        w.stale = false;
        xcb_icccm_get_wm_class_reply_t cls{};
        if (xcb_icccm_get_wm_class_reply(c, r.wmClass, &cls, nullptr)) {
            w.className = cls.class_name ? cls.class_name : "";
            xcb_icccm_get_wm_class_reply_wipe(&cls);
        }
        w.title = titleFrom(x_, r);
        readState(x_, r, w);
        std::uint32_t pid = 0;
        w.process = xcb_ewmh_get_wm_pid_reply(x_.ewmh(), r.pid, &pid, nullptr) ? pid : 0;
        xcb_icccm_get_text_property_reply_t machine{};
        w.thisHost = false;
        if (xcb_icccm_get_wm_client_machine_reply(c, r.machine, &machine, nullptr)) {
            w.thisHost = !host_.empty() && upToNul(machine.name, machine.name_len) == host_;
            xcb_icccm_get_text_property_reply_wipe(&machine);
        }
        xcb_icccm_get_wm_protocols_reply_t protocols{};
        w.takesDelete = false;
        if (xcb_icccm_get_wm_protocols_reply(c, r.protocols, &protocols, nullptr)) {
            w.takesDelete = std::find(protocols.atoms, protocols.atoms + protocols.atoms_len, x_.wmDeleteWindow())
                            != protocols.atoms + protocols.atoms_len;
            xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
        }
    }
}

const ClientWindow* X11Windows::find(xcb_window_t window)
{
    refresh(false);
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

xcb_window_t X11Windows::activeWindow()
{
    refresh(false);
    return active_;
}

bool X11Windows::managerCloses()
{
    refresh(false);
    return managerCloses_;
}

} // namespace pel::platform::x11
