#pragma once

#include "engine/rIE.h"
#include "platform/browser/Browser.h"
#include "platform/browser/Document.h"

#include <cstdint>
#include <memory>

namespace pel::engine {

// The wrapper of one watched browser window: listens to the browser's events
// and to those of the page window inside it and forwards each, with the frame
// window handle, to the shared relay.
//
// Wrappers are always owned through shared_ptr. Every handler keeps its own
// wrapper alive until it returns, so a wrapper that is dropped from the
// collection while one of its events runs (the engine's handlers let other
// events run while they log) ends only after that event.
class clsIEItem : public std::enable_shared_from_this<clsIEItem>,
                  private platform::BrowserEventSink,
                  private platform::PageWindowEventSink {
public:
    clsIEItem();
    ~clsIEItem() override;
    clsIEItem(const clsIEItem&) = delete;
    clsIEItem& operator=(const clsIEItem&) = delete;

    std::shared_ptr<rIE> moEventRelay;
    int32_t mlHwnd = 0;
    bool mbIsAlive = false;
    uint32_t mlProcessID = 0;
    uint32_t mlThreadID = 0;

    const BrowserPtr& moIE() const { return moIE_; }
    // Sets the browser and starts (or, with nullptr, ends) listening to it.
    void setIE(BrowserPtr browser);

    // 0 at creation, 1 after a download began or ended, 2 after a document completed.
    int loadState() const { return loadState_; }
    bool hasPageWindow() const { return static_cast<bool>(moWindow_); }

private:
    // Browser events.
    void beforeNavigate2(const BrowserPtr& browser, std::string& url, std::int32_t& flags, std::string& targetFrameName,
                         std::string& postData, std::string& headers, bool& cancel) override;
    void documentComplete(const BrowserPtr& browser, const std::string& url) override;
    void downloadBegin() override;
    void downloadComplete() override;
    void navigateComplete2(const BrowserPtr& browser, const std::string& url) override;
    void navigateError(const BrowserPtr& browser, const std::string& url, const std::string& frameName,
                       std::int32_t& statusCode, bool& cancel) override;
    void newWindow2(BrowserPtr& newWindow, bool& cancel) override;
    void onQuit() override;
    // Page window events.
    void onBeforeUnload() override;
    void onLoad() override;
    void onUnload() override;

    // Listens to the page window of `browser`'s document in place of the old one
    // (at the end of a download that brought a new page, and at the first
    // document completed after a download began or ended); a browser that
    // does not answer leaves the old one hooked.
    void hookPageWindowOf(const BrowserPtr& browser);
    // Whether the browser's page has changed since the page window was hooked
    // (or none is hooked).
    bool hookedPageIsGone() const;
    std::shared_ptr<clsIEItem> keepAlive();

    BrowserPtr moIE_;
    platform::Subscription ieEvents_;
    std::shared_ptr<platform::PageWindow> moWindow_;
    std::weak_ptr<platform::Document> hookedPage_; // the browser's page when moWindow_ was hooked
    platform::Subscription windowEvents_;
    int loadState_ = 0;
};

using IEItemPtr = std::shared_ptr<clsIEItem>;

} // namespace pel::engine
