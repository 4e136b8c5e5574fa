/*
 * Caches the properties of the display's top-level windows and asks the server again only for what
 * an event has marked stale. onEvent() mostly sets flags; refresh() hands in the events and lets
 * readRoot(), readStacking() and readStale() fetch what is flagged. Each of these sends its
 * requests together and waits once through awaitReplies(); when that fails it discards the replies
 * and leaves its flag set, so that the next refresh tries again. The query methods refresh first
 * and then answer from the cache.
 */
#include "platform/desktop/x11/X11Windows.h"

#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <unistd.h>

namespace pel::platform::x11 {

namespace {

std::string thisHostName()
{
    // One byte is held back from gethostname(), so even a name cut to fit ends in a NUL. On
    // failure the empty name makes readStale() count no window as this machine's.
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
            // Codes 0x80 to 0xFF take two bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 =
            // 0xA9.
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

// What another program puts in its window's text properties is read up to a
// bound, never whole: the program keeps at most 511 characters of a title
// (leading blanks trimmed first, so a little more is read) and 49 of a class,
// and a megabyte title must cost no more to read than a short one.
constexpr std::uint32_t kTitleBytes = 4096;
constexpr std::uint32_t kClassBytes = 1024; // the instance name, then the class
constexpr std::uint32_t kMachineBytes = 256;
// The window states and protocols that matter are among the first of a list.
constexpr std::uint32_t kAtomsRead = 64;

xcb_get_property_cookie_t boundedText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                      std::uint32_t bytes)
{
    // The protocol counts the length in units of four bytes: 4096 bytes are asked for as 1024.
    return xcb_get_property(c, 0, window, property, type, 0, bytes / 4);
}

using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;

// The value of a text property read by boundedText(); none when the window has
// no such property of the type asked for (`type`, or any type when it is
// XCB_GET_PROPERTY_TYPE_ANY). `actual` gives the property's own type.
std::optional<std::string> textReply(xcb_connection_t* c, xcb_get_property_cookie_t cookie, xcb_atom_t type,
                                     xcb_atom_t* actual = nullptr)
{
    const PropertyReply reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // Type none means that the property does not exist; a format of 16 or 32 means that its data
    // are not bytes of text.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return std::nullopt;
    // When the type differs, the server sends the real type with an empty value, which would
    // otherwise pass for an empty text.
    if (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type)
        return std::nullopt;
    if (actual)
        *actual = reply->type;
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(value, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// UTF-8 text cut short by a bounded read: an incomplete last character goes.
std::string completeUtf8(std::string text)
{
    std::size_t start = text.size();
    int back = 0;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, whose high bits tell how
    // long the character should be. With "ab" followed by 0xE2 0x82, back is 1 and length is 3; 3
    // > 2, so the text is cut to "ab". With 0xAC after them, back is 2 and nothing goes.
    while (start > 0 && back < 4 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
        ++back;
    }
    if (start == 0)
        return text;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > back + 1)
        text.resize(start - 1);
    return text;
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

    // For when the attributes reply has already been taken. XCB holds a reply until it is
    // collected or discarded, so each cookie must meet one of the two.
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

// Sends without waiting; the caller waits once for all windows and then collects or discards each
// cookie.
WindowRequests sendRequests(XConnection& x, xcb_window_t window)
{
    xcb_connection_t* c = x.xcb();
    WindowRequests r;
    r.window = window;
    r.wmClass = boundedText(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kClassBytes);
    r.netName = boundedText(c, window, x.ewmh()->_NET_WM_NAME, x.ewmh()->UTF8_STRING, kTitleBytes);
    r.wmName = boundedText(c, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, kTitleBytes);
    // Lists of atoms, bounded too; xcb-ewmh and xcb-icccm read the replies.
    r.state = xcb_get_property(c, 0, window, x.ewmh()->_NET_WM_STATE, XCB_ATOM_ATOM, 0, kAtomsRead);
    r.pid = xcb_get_property(c, 0, window, x.ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL, 0, 1);
    r.machine = boundedText(c, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, kMachineBytes);
    r.protocols = xcb_get_property(c, 0, window, x.wmProtocols(), XCB_ATOM_ATOM, 0, kAtomsRead);
    r.attributes = xcb_get_window_attributes(c, window);
    return r;
}

// Both replies are taken before choosing, because an uncollected WM_NAME reply would stay with
// XCB. _NET_WM_NAME wins even when it is empty.
std::string titleFrom(XConnection& x, const WindowRequests& r)
{
    xcb_connection_t* c = x.xcb();
    const std::optional<std::string> net = textReply(c, r.netName, x.ewmh()->UTF8_STRING);
    xcb_atom_t type = XCB_ATOM_NONE;
    const std::optional<std::string> name = textReply(c, r.wmName, XCB_GET_PROPERTY_TYPE_ANY, &type);
    if (net)
        return completeUtf8(upToNul(net->data(), net->size()));
    if (!name)
        return {};
    const std::string text = upToNul(name->data(), name->size());
    return type == XCB_ATOM_STRING ? latin1ToUtf8(text.data(), text.size()) : completeUtf8(text);
}

// The class part of WM_CLASS ("instance\0class\0").
std::string classFrom(const std::string& wmClass)
{
    // For "term\0Term\0" the first NUL is at 4 and the result is "Term". A value without a NUL has
    // no class part and gives an empty name.
    const std::size_t nul = wmClass.find('\0');
    if (nul == std::string::npos)
        return {};
    return upToNul(wmClass.data() + nul + 1, wmClass.size() - nul - 1);
}

void readState(XConnection& x, const WindowRequests& r, ClientWindow& w)
{
    xcb_ewmh_get_atoms_reply_t state{};
    // Cleared before the reply is looked at, so a window that no longer has the property loses its
    // old states.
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
    // A window maximized in one direction only does not count as maximized.
    w.maximized = vertical && horizontal;
    xcb_ewmh_get_atoms_reply_wipe(&state);
}

} // namespace

X11Windows::X11Windows(XConnection& connection)
    : x_(connection)
    , host_(thisHostName())
{
    // The listener is in place before the root window's events are asked for. Nothing is read
    // here: the stale flags start true, so the first refresh() reads everything without waiting
    // for an event.
    events_ = x_.onEvent([this](const xcb_generic_event_t& event) { onEvent(event); });
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x_.xcb(), x_.root(), XCB_CW_EVENT_MASK, &mask);
    x_.flush();
}

void X11Windows::onEvent(const xcb_generic_event_t& event)
{
    // The top bit marks an event that a client sent with SendEvent; with it masked off, both kinds
    // meet the same case. Errors carry type 0 and end in the default branch, such as the one from
    // watching a window that is already gone.
    switch (event.response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (e.window == x_.root()) {
            if (e.atom == x_.ewmh()->_NET_CLIENT_LIST_STACKING)
                stackingStale_ = true;
            else if (e.atom == x_.ewmh()->_NET_ACTIVE_WINDOW || e.atom == x_.ewmh()->_NET_SUPPORTED)
                rootStale_ = true;
        } else if (auto it = windows_.find(e.window); it != windows_.end()) {
            // Only marked here, so a burst of changes to one window costs one reading at the next
            // refresh.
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
        // The id leaves both containers at once, so stacking_ does not go on naming a window that
        // the map has lost.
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
    // The order matters: readStacking() can add windows and set anyStale_, so readStale() comes
    // last and a new window is filled in during the same refresh.
    if (stackingStale_)
        readStacking();
    if (anyStale_)
        readStale();
}

void X11Windows::watch(xcb_window_t window)
{
    // StructureNotify brings the map, unmap and destroy events that onEvent() handles. The mask
    // replaces the one this connection had set on the window before.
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
    // Cleared only now that the replies are in. A change that came during the wait is still a
    // queued event and sets the flag again at a later pump.
    rootStale_ = false;
    xcb_window_t now = 0;
    if (!xcb_ewmh_get_active_window_reply(x_.ewmh(), active, &now, nullptr))
        now = 0;
    // Naming the same window again does not count: 0, A, A, B makes two changes.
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
    // A missing property leaves the list empty, and with it the cache.
    if (xcb_ewmh_get_client_list_stacking_reply(x_.ewmh(), cookie, &list, nullptr)) {
        stacking.assign(list.windows, list.windows + list.windows_len);
        xcb_ewmh_get_windows_reply_wipe(&list);
    }
    std::reverse(stacking.begin(), stacking.end()); // the list runs from the bottom
    std::unordered_map<xcb_window_t, ClientWindow> kept;
    for (xcb_window_t w : stacking) {
        auto it = windows_.find(w);
        if (it != windows_.end()) {
            // Moving the entry keeps its stale flag, so a mere change of order makes no window be
            // read again.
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
    // Windows no longer listed are dropped here. Their events may still arrive, but onEvent()
    // finds no entry and ignores them; if listed again, they start as new. Pointers given earlier
    // by find() do not outlive this step.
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
        // The entry exists: the requests were made from windows_, and no event is handled between
        // sending them and this loop.
        ClientWindow& w = windows_[r.window];
        w.mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        w.stale = false;
        if (const std::optional<std::string> cls = textReply(c, r.wmClass, XCB_ATOM_STRING))
            w.className = classFrom(*cls);
        w.title = titleFrom(x_, r);
        readState(x_, r, w);
        std::uint32_t pid = 0;
        w.process = xcb_ewmh_get_wm_pid_reply(x_.ewmh(), r.pid, &pid, nullptr) ? pid : 0;
        const std::optional<std::string> machine = textReply(c, r.machine, XCB_ATOM_STRING);
        // An empty host_ must match nothing, or a window with an empty machine name would count as
        // local.
        w.thisHost = machine && !host_.empty() && upToNul(machine->data(), machine->size()) == host_;
        xcb_icccm_get_wm_protocols_reply_t protocols{};
        w.takesDelete = false;
        if (xcb_icccm_get_wm_protocols_reply(c, r.protocols, &protocols, nullptr)) {
            w.takesDelete = std::find(protocols.atoms, protocols.atoms + protocols.atoms_len, x_.wmDeleteWindow())
                            != protocols.atoms + protocols.atoms_len;
            xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
        }
    }
}

// Hands in only the events already in XCB's queue. The pointer leads into windows_, which a later
// refresh may change or rebuild, so use it before calling anything that refreshes.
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
