#include "engine/clsElementCollector.h"

#include "engine/BrowserErrors.h"
#include "platform/browser/Document.h"

#include <memory>
#include <utility>
#include <vector>

namespace pel::engine {

clsElementCollector::clsElementCollector(const EngineSettings& bounds, BrowserLookup lookup, Log log)
    : bounds_(bounds)
    , lookup_(std::move(lookup))
    , log_(std::move(log))
{
}

void clsElementCollector::GetElements_start(platform::WindowHandle hwnd, const BrowserPtr& browser)
{
    const BrowserPtr target = browser ? browser : lookup_(hwnd);
    if (!target)
        return;
    CollectFrames(target, 0);
    ScanTags(target);
}

void clsElementCollector::CollectFrames(const BrowserPtr& browser, int depth)
{
    ignoreBrowserErrors([&] {
        const platform::DocumentPtr document = browser->document();
        if (!document)
            return;
        const std::vector<platform::EmbeddedObject> objects = document->embeddedObjects();
        int taken = 0;
        for (const platform::EmbeddedObject& object : objects) {
            if (taken++ >= kMaxObjectsPerDocument)
                break;
            if (!object.browser)
                continue; // a plug-in holds no page
            ScanTags(object.browser);
            if (depth + 1 < kMaxFrameDepth)
                CollectFrames(object.browser, depth + 1);
        }
    });
}

void clsElementCollector::ScanTags(const BrowserPtr& browser)
{
    ignoreBrowserErrors([&] {
        const platform::DocumentPtr document = browser->document();
        if (!document)
            return;
        // The first elements of each tag, read together; one that went with an
        // element removed before it is no longer on the page and is passed
        // over, and the rest are read again after each removal.
        const std::unique_ptr<platform::PlacementScan> scan =
            document->scanPlacements({"DIV", "SPAN"}, static_cast<std::size_t>(kMaxElementsPerTag));
        std::size_t first = 0;
        std::vector<platform::ElementPlacement> placements = scan->read(first);
        for (std::size_t i = 0; i < placements.size(); ++i) {
            const platform::ElementPlacement& p = placements[i];
            if (!p.connected || p.id.empty())
                continue;
            if (p.left == 0 && p.top == 0 && p.height == 0 && p.width == 0)
                continue;
            // Only an element whose own inline style places it.
            if (p.position.empty())
                continue;
            if (!IsFloatingAd(p.left, p.top, p.height, p.width))
                continue;
            if (const platform::ElementPtr element = scan->element(first + i)) {
                element->setOuterHTML("");
                removed_ = true;
            }
            first += i + 1;
            placements = scan->read(first);
            i = static_cast<std::size_t>(-1); // the loop starts over at the next one
        }
    });
}

bool clsElementCollector::IsFloatingAd(int left, int top, int height, int width) const
{
    log_("FLOATING AD DET: " + std::to_string(left) + ":" + std::to_string(top) + ":" + std::to_string(height) + ":"
         + std::to_string(width));
    const EngineSettings& b = bounds_;
    const struct {
        bool holds;
        const char* text;
        int value;
    } tests[] = {
        {top < b.FloatingAds_MinTop, "FloatingAd disabled : MinTop ", top},
        {top > b.FloatingAds_MaxTop, "FloatingAd disabled : MaxTop ", top},
        {left < b.FloatingAds_MinLeft, "FloatingAd disabled : MinLeft ", left},
        {left > b.FloatingAds_MaxLeft, "FloatingAd disabled : MaxLeft ", left},
        {b.FloatingAds_MaxHeightLow < height && height < b.FloatingAds_MaxHeightHigh, "FloatingAd disabled : Height ",
         height},
        {b.FloatingAds_MaxWidthLow < width && width < b.FloatingAds_MaxWidthHigh, "FloatingAd disabled : Width ",
         width},
    };
    for (const auto& test : tests) {
        if (test.holds) {
            log_(test.text + std::to_string(test.value));
            return true;
        }
    }
    return false;
}

} // namespace pel::engine
