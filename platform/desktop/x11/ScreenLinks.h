#pragma once

#include "platform/desktop/WindowTypes.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "platform/desktop/x11/X11Windows.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace pel::platform::x11 {

// The windows of the display that show simulated top-level windows: each page
// of the real browser is a simulated browser window, shown in one of the
// browser's own windows (several pages, as tabs, in one).
//
// A hint names the real window by its process, its bounds and the start of
// its title. It is resolved when first needed (the real window may come after
// the hint) and kept while that window lives; pages of one group share the
// window that the first of them found.
class ScreenLinks final {
public:
    // The rectangles of a real window: with its frame, and without it.
    struct Rects {
        Rect withFrame;
        Rect client;
    };
    using RectsOf = std::function<Rects(xcb_window_t)>;

    ScreenLinks(X11Windows& windows, RectsOf rectsOf);

    void link(WindowHandle simulated, const sim::ScreenWindowHint& hint);
    // Drops the links of simulated windows for which `gone` holds.
    void prune(const std::function<bool(WindowHandle)>& gone);
    // The real window that shows `simulated`; 0 when it is not linked or its
    // real window is not (yet) on the display.
    xcb_window_t realOf(WindowHandle simulated);
    // The simulated window that `real` shows in front; 0 when it shows none.
    // Of several, the one whose title the real window's begins with, else the
    // one linked last.
    WindowHandle shownIn(xcb_window_t real);
    // The hint of a linked simulated window; null for any other.
    const sim::ScreenWindowHint* hintOf(WindowHandle simulated) const;
    bool empty() const { return links_.empty(); }

private:
    struct Link {
        sim::ScreenWindowHint hint;
        xcb_window_t real = 0;
        std::uint64_t order = 0;
    };

    bool stillShows(const Link& link);
    xcb_window_t resolve(const Link& link);
    int score(const Link& link, const ClientWindow& candidate);

    X11Windows& windows_;
    RectsOf rectsOf_;
    std::map<WindowHandle, Link> links_;
    std::uint64_t nextOrder_ = 1;
};

} // namespace pel::platform::x11
