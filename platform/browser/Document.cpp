#include "platform/browser/Document.h"

#include "platform/browser/Browser.h"

#include <optional>
#include <utility>

namespace pel::platform {

BrokenBound brokenBound(const PlacementBounds& b, int left, int top, int height, int width)
{
    if (top < b.minTop)
        return BrokenBound::MinTop;
    if (top > b.maxTop)
        return BrokenBound::MaxTop;
    if (left < b.minLeft)
        return BrokenBound::MinLeft;
    if (left > b.maxLeft)
        return BrokenBound::MaxLeft;
    if (b.heightLow < height && height < b.heightHigh)
        return BrokenBound::Height;
    if (b.widthLow < width && width < b.widthHigh)
        return BrokenBound::Width;
    return BrokenBound::None;
}

void Document::findFrames(std::size_t limit, FramesFound found) const
{
    std::vector<std::shared_ptr<Browser>> frames;
    try {
        std::size_t taken = 0;
        for (const EmbeddedObject& object : embeddedObjects()) {
            if (taken++ >= limit)
                break;
            if (object.browser)
                frames.push_back(object.browser);
        }
    } catch (const BrowserDisconnected&) {
        // The document's browser went meanwhile: the frames found so far.
    }
    found(std::move(frames));
}

namespace {

// Measures one element as a sweep does; nothing when it is ruled out.
std::optional<MeasuredPlacement> measure(const Element& e)
{
    if (!e.isConnected() || e.id().empty())
        return std::nullopt;
    MeasuredPlacement m{e.offsetLeft(), e.offsetTop(), e.offsetHeight(), e.offsetWidth(), false};
    if (m.left == 0 && m.top == 0 && m.height == 0 && m.width == 0)
        return std::nullopt;
    if (e.styleProperty("position").empty())
        return std::nullopt; // placed by a style sheet, not by itself
    return m;
}

} // namespace

void Document::sweepPlacements(const std::vector<std::string>& tags, std::size_t limitPerTag,
                               const PlacementBounds& bounds, PlacementsSwept swept) const
{
    std::vector<MeasuredPlacement> measured;
    try {
        for (const std::string& tag : tags) {
            for (const ElementPtr& element : getElementsByTagName(tag, limitPerTag)) {
                std::optional<MeasuredPlacement> m = measure(*element);
                if (!m)
                    continue;
                if (brokenBound(bounds, m->left, m->top, m->height, m->width) != BrokenBound::None) {
                    element->setOuterHTML("");
                    m->removed = true;
                }
                measured.push_back(*m);
            }
        }
    } catch (const BrowserDisconnected&) {
        // The document's browser went meanwhile: what was measured so far.
    }
    swept(std::move(measured));
}

} // namespace pel::platform
