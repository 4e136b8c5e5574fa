#pragma once

#include "engine/EngineSettings.h"
#include "platform/browser/Browser.h"
#include "platform/browser/Document.h"
#include "platform/desktop/WindowTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pel::engine {

using platform::BrowserPtr;

// Finds and removes the floating ads of one browser: positioned DIV and SPAN
// elements with an id whose place or size matches the bounds of the settings
// (FloatingAds_MinTop ... FloatingAds_MaxWidth). Frames are scanned before the
// page that holds them (each frame's own elements before the frames inside
// it), DIV before SPAN; every scan is bounded: the first 101 elements of a tag
// in a document, 200 embedded objects per document (plug-ins among them are
// passed over), 16 levels of frames inside frames. A browser or frame that
// cannot be reached ends only its own part of the scan.
//
// The pages are asked, never waited for: each document sweeps itself (see
// Document::sweepPlacements()) and answers when it can, so a scan ends on a
// later turn of the event loop for a browser that lives elsewhere, at once for
// one that answers at once. One question is out at a time, in the order
// above; what was measured is logged once the whole browser has answered.
//
// One collector serves one browser in one pass: Removed() tells whether that
// browser lost an element. A collector dropped before its scan ended drops the
// scan: what answers later is not heard.
class clsElementCollector {
public:
    // The browser of a frame window handle (none when there is no such browser).
    using BrowserLookup = std::function<BrowserPtr(platform::WindowHandle)>;
    // Writes one unforced line of the activity log.
    using Log = std::function<void(const std::string&)>;
    // Runs once the scan has ended.
    using Done = std::function<void()>;

    static constexpr int kMaxElementsPerTag = 101;     // examined per tag and document
    static constexpr int kMaxObjectsPerDocument = 200; // embedded objects taken per document
    static constexpr int kMaxFrameDepth = 16;          // frames inside frames

    clsElementCollector(const EngineSettings& bounds, BrowserLookup lookup, Log log);
    clsElementCollector(const clsElementCollector&) = delete;
    clsElementCollector& operator=(const clsElementCollector&) = delete;

    // Scans the embedded frames of the browser (the given one, else the one of
    // the handle) and then its own page, removing every floating ad found;
    // then logs what was measured (see IsFloatingAd()), sets Removed() and
    // runs `done`. The collector may be dropped inside `done`.
    void GetElements_start(platform::WindowHandle hwnd, const BrowserPtr& browser = nullptr, Done done = {});
    bool Removed() const { return removed_; }

    // Whether an element at (left, top) of that height and width is a floating
    // ad: outside the box of allowed places (both ends allowed), or with a
    // height or a width strictly inside its range. Logs what it measured and,
    // when it is one, the first bound it broke with the tested value.
    bool IsFloatingAd(int left, int top, int height, int width) const;

private:
    using Measured = std::vector<platform::MeasuredPlacement>;
    using Then = std::function<void(Measured)>;

    // The frames of the browser's document, each frame's own elements then
    // the frames inside it (`depth`: the browser's level below the page).
    void CollectFrames(const BrowserPtr& browser, int depth, Then then);
    // The frames from `index` on, one after another; `measured`: what those
    // before it measured.
    void ScanFramesFrom(const std::shared_ptr<const std::vector<BrowserPtr>>& frames, std::size_t index, int depth,
                        Measured measured, Then then);
    void ScanFrame(const BrowserPtr& frame, int depth, Then then);
    // The DIV elements of the browser's document, then its SPAN elements.
    void ScanTags(const BrowserPtr& browser, Then then);
    void Report(const Measured& measured);
    platform::PlacementBounds Bounds() const;

    const EngineSettings& bounds_;
    BrowserLookup lookup_;
    Log log_;
    bool removed_ = false;
    // Held by the collector alone: an answer that comes after it has gone
    // finds its weak copy expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace pel::engine
