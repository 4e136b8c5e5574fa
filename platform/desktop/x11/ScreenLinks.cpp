#include "platform/desktop/x11/ScreenLinks.h"

#include <algorithm>

namespace pel::platform::x11 {

ScreenLinks::ScreenLinks(X11Windows& windows, RectsOf rectsOf)
    : windows_(windows)
    , rectsOf_(std::move(rectsOf))
{
}

void ScreenLinks::link(WindowHandle simulated, const sim::ScreenWindowHint& hint)
{
    Link& l = links_[simulated];
    // A new group (the page moved to another window) is looked for again.
    if (l.hint.group != hint.group || l.hint.process != hint.process)
        l.real = 0;
    l.hint = hint;
    if (l.order == 0)
        l.order = nextOrder_++;
}

void ScreenLinks::prune(const std::function<bool(WindowHandle)>& gone)
{
    std::erase_if(links_, [&](const auto& entry) { return gone(entry.first); });
}

bool ScreenLinks::stillShows(const Link& link)
{
    const ClientWindow* w = link.real ? windows_.find(link.real) : nullptr;
    return w && w->thisHost && w->process == link.hint.process;
}

int ScreenLinks::score(const Link& link, const ClientWindow& candidate)
{
    const Rects r = rectsOf_(candidate.id);
    int points = 0;
    if (r.withFrame == link.hint.bounds || r.client == link.hint.bounds)
        points += 2;
    if (!link.hint.title.empty() && candidate.title.starts_with(link.hint.title))
        points += 1;
    return points;
}

xcb_window_t ScreenLinks::resolve(const Link& link)
{
    // A page of the same group that already found the window.
    for (auto& [handle, other] : links_) {
        if (&other != &link && other.hint.group == link.hint.group && other.hint.process == link.hint.process
            && stillShows(other))
            return other.real;
    }
    // Windows of the process that no page of another group holds.
    std::vector<const ClientWindow*> candidates;
    for (xcb_window_t w : windows_.stacking()) {
        const ClientWindow* c = windows_.find(w);
        if (!c || !c->thisHost || c->process != link.hint.process)
            continue;
        const bool held = std::any_of(links_.begin(), links_.end(), [&](const auto& entry) {
            return entry.second.real == w && entry.second.hint.group != link.hint.group;
        });
        if (!held)
            candidates.push_back(c);
    }
    const ClientWindow* best = nullptr;
    int bestScore = 0;
    for (const ClientWindow* c : candidates) {
        const int s = score(link, *c);
        if (s > bestScore) {
            best = c;
            bestScore = s;
        }
    }
    if (!best && candidates.size() == 1)
        best = candidates.front(); // the only window it can be
    return best ? best->id : 0;
}

xcb_window_t ScreenLinks::realOf(WindowHandle simulated)
{
    const auto found = links_.find(simulated);
    if (found == links_.end())
        return 0;
    Link& l = found->second;
    if (!stillShows(l))
        l.real = resolve(l);
    return l.real;
}

const sim::ScreenWindowHint* ScreenLinks::hintOf(WindowHandle simulated) const
{
    const auto found = links_.find(simulated);
    return found == links_.end() ? nullptr : &found->second.hint;
}

WindowHandle ScreenLinks::shownIn(xcb_window_t real)
{
    const ClientWindow* w = windows_.find(real);
    if (!w || !w->thisHost || std::none_of(links_.begin(), links_.end(), [&](const auto& entry) {
            return entry.second.hint.process == w->process;
        }))
        return 0; // not a window of a process that shows simulated ones
    WindowHandle best = 0;
    std::size_t bestTitle = 0;
    std::uint64_t bestOrder = 0;
    for (auto& [handle, l] : links_) {
        if (realOf(handle) != real)
            continue;
        const std::size_t titled =
            !l.hint.title.empty() && w->title.starts_with(l.hint.title) ? l.hint.title.size() : 0;
        if (!best || titled > bestTitle || (titled == bestTitle && l.order > bestOrder)) {
            best = handle;
            bestTitle = titled;
            bestOrder = l.order;
        }
    }
    return best;
}

} // namespace pel::platform::x11
