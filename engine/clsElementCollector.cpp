#include "engine/clsElementCollector.h"

#include "engine/BrowserErrors.h"
#include "platform/browser/Document.h"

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
    ScanTag(target, "DIV");
    ScanTag(target, "SPAN");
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
            ScanTag(object.browser, "DIV");
            ScanTag(object.browser, "SPAN");
            if (depth + 1 < kMaxFrameDepth)
                CollectFrames(object.browser, depth + 1);
        }
    });
}

void clsElementCollector::ScanTag(const BrowserPtr& browser, const std::string& tag)
{
    ignoreBrowserErrors([&] {
        const platform::DocumentPtr document = browser->document();
        if (!document)
            return;
        // The first elements of the tag; one that went with an element removed
        // before it is no longer on the page and is passed over.
        const std::vector<platform::ElementPtr> elements =
            document->getElementsByTagName(tag, static_cast<std::size_t>(kMaxElementsPerTag));
        for (const platform::ElementPtr& element : elements) {
            if (!element->isConnected())
                continue;
            if (element->id().empty())
                continue;
            const int left = element->offsetLeft();
            const int top = element->offsetTop();
            const int height = element->offsetHeight();
            const int width = element->offsetWidth();
            if (left == 0 && top == 0 && height == 0 && width == 0)
                continue;
            // Only an element whose own inline style places it.
            if (element->styleProperty("position").empty())
                continue;
            if (IsFloatingAd(left, top, height, width)) {
                element->setOuterHTML("");
                removed_ = true;
            }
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
