#pragma once

#include "platform/browser/Document.h"
#include "platform/browser/chromium/PageContexts.h"
#include "platform/browser/chromium/RemoteObjects.h"

#include <memory>

namespace pel::platform::chromium {

class ChromiumBrowser;
class ChromiumPageWindow;

// The document of a page or a frame of the real browser. Its address and state
// are those the browser last reported; its elements are read from the page
// itself. Once the page has gone on to another document, the element reads
// give nothing.
//
// What the program reads at a page's events and on its timers (the address,
// the title of a page's own document, the page window; the browser's ready
// state and status text) is answered from what the browser and the page watch
// last reported, kept current by their events: such a read never asks the
// page. The title of a page's own document is the one its page watch reported
// (empty until the document has read its head). The document model's reads of
// elements ask the page and wait, up to the pipe's short limit (see
// RemoteObjects); the floating-ad pass asks without waiting.
class ChromiumDocument final : public Document {
public:
    explicit ChromiumDocument(std::weak_ptr<ChromiumBrowser> browser);
    void setPageWindow(std::weak_ptr<ChromiumPageWindow> window) { window_ = std::move(window); }
    // The title that the page watch reported for this document.
    void setWatchedTitle(std::string title) { watchedTitle_ = std::move(title); }

    std::string url() const override { return url_; }
    std::string title() const override;
    std::string nameProp() const override;
    std::string readyState() const override;
    std::shared_ptr<PageWindow> parentWindow() const override;
    ElementPtr documentElement() const override;
    ElementPtr body() const override;
    std::vector<ElementPtr> getElementsByTagName(const std::string& tag,
                                                 std::size_t limit = kAllElements) const override;
    ElementPtr getElementById(const std::string& id) const override;
    std::vector<EmbeddedObject> embeddedObjects() const override;
    // Asked inside the page, never waited for (see ChromiumPlacementScan). A
    // document whose page watch has not started yet answers empty at once:
    // the next pass looks at it again.
    void findFrames(std::size_t limit, FramesFound found) const override;
    void sweepPlacements(const std::vector<std::string>& tags, std::size_t limitPerTag, const PlacementBounds& bounds,
                         PlacementsSwept swept) const override;

private:
    // The document object in the page, looked up once (empty when the page has
    // no such document any more).
    QString documentObject() const;
    RemoteObjects remote() const;
    // The page watch's execution context in this document; none once the
    // page has gone on, or before its watch runs.
    PageContexts::Context watchContext() const;
    // The embedded objects read element by element, frames' pages included.
    std::vector<EmbeddedObject> framedObjects() const;

    std::weak_ptr<ChromiumBrowser> browser_;
    std::weak_ptr<ChromiumPageWindow> window_;
    std::string url_;
    std::string watchedTitle_;
    bool topDocument_ = false;
    int context_ = 0;
    mutable QString documentObject_;
};

} // namespace pel::platform::chromium
