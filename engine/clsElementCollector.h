#pragma once

#include "engine/EngineSettings.h"
#include "platform/browser/Browser.h"
#include "platform/desktop/WindowTypes.h"

#include <functional>
#include <string>

namespace pel::engine {

using platform::BrowserPtr;

// Finds and removes the floating ads of one browser: positioned DIV and SPAN
// elements with an id whose place or size matches the bounds of the settings
// (FloatingAds_MinTop ... FloatingAds_MaxWidth). Frames are scanned before the
// page that holds them, DIV before SPAN; every scan is bounded: the first 101
// elements of a tag in a document (one removed with an element before it is
// passed over), 200 embedded objects per document (plug-ins among them are
// passed over), 16 levels of frames inside frames. A browser or frame that
// cannot be reached ends only its own part of the scan.
//
// One collector serves one browser in one pass: Removed() tells whether that
// browser lost an element.
class clsElementCollector {
public:
    // The browser of a frame window handle (none when there is no such browser).
    using BrowserLookup = std::function<BrowserPtr(platform::WindowHandle)>;
    // Writes one unforced line of the activity log.
    using Log = std::function<void(const std::string&)>;

    static constexpr int kMaxElementsPerTag = 101;     // examined per tag and document
    static constexpr int kMaxObjectsPerDocument = 200; // embedded objects taken per document
    static constexpr int kMaxFrameDepth = 16;          // frames inside frames

    clsElementCollector(const EngineSettings& bounds, BrowserLookup lookup, Log log);

    // Scans the embedded frames of the browser (the given one, else the one of
    // the handle) and then its own page, removing every floating ad found.
    void GetElements_start(platform::WindowHandle hwnd, const BrowserPtr& browser = nullptr);
    bool Removed() const { return removed_; }

    // Whether an element at (left, top) of that height and width is a floating
    // ad: outside the box of allowed places (both ends allowed), or with a
    // height or a width strictly inside its range. Logs what it measured and,
    // when it is one, the first bound it broke with the tested value.
    bool IsFloatingAd(int left, int top, int height, int width) const;

private:
    void CollectFrames(const BrowserPtr& browser, int depth);
    // The DIV elements of the browser's document, then its SPAN elements.
    void ScanTags(const BrowserPtr& browser);

    const EngineSettings& bounds_;
    BrowserLookup lookup_;
    Log log_;
    bool removed_ = false;
};

} // namespace pel::engine
