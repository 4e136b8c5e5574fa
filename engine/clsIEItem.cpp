/*
 * Passes the events of one browser and its page window on to a shared relay, adding the frame
 * window handle. setIE() subscribes to the browser; the page window is hooked later, from
 * downloadComplete() or documentComplete(), because each new page may bring another one.
 * loadState_ links these handlers: a download event sets it to 1, which lets the next completed
 * document hook its window. Each handler first takes a reference to its own wrapper and then works
 * on a local copy of the relay pointer.
 */
#include "engine/clsIEItem.h"

#include "engine/BrowserErrors.h"

namespace pel::engine {

clsIEItem::clsIEItem() = default;

clsIEItem::~clsIEItem() = default;

std::shared_ptr<clsIEItem> clsIEItem::keepAlive()
{
    // Gives null, and does not throw, when no shared_ptr owns the wrapper.
    return weak_from_this().lock();
}

void clsIEItem::setIE(BrowserPtr browser)
{
    // The old subscription ends before the browser is replaced, so no event of the old browser
    // arrives for the new one.
    ieEvents_.reset();
    moIE_ = std::move(browser);
    if (moIE_)
        ieEvents_ = moIE_->advise(*this);
}

void clsIEItem::hookPageWindowOf(const BrowserPtr& browser)
{
    if (!browser)
        return;
    // A browser that no longer answers keeps the old page window.
    ignoreBrowserErrors([&] {
        auto doc = browser->document();
        if (!doc)
            return;
        std::shared_ptr<platform::PageWindow> window = doc->parentWindow();
        // Taken from moIE_ and not from `browser`, which may be another one, since
        // hookedPageIsGone() compares with moIE_. It is set before the early return, so a new
        // document in the same window also counts as hooked.
        hookedPage_ = moIE_ ? moIE_->document() : nullptr;
        if (window == moWindow_)
            return;
        windowEvents_.reset();
        moWindow_ = std::move(window);
        if (moWindow_)
            windowEvents_ = moWindow_->advise(*this);
    });
}

bool clsIEItem::hookedPageIsGone() const
{
    if (!moWindow_ || !moIE_)
        return true;
    bool gone = false;
    // If the browser fails here `gone` stays false, and the hooked window is kept.
    ignoreBrowserErrors([&] { gone = hookedPage_.lock() != moIE_->document(); });
    return gone;
}

void clsIEItem::beforeNavigate2(const BrowserPtr& browser, std::string& url, std::int32_t& flags,
                                std::string& targetFrameName, std::string& postData, std::string& headers, bool& cancel)
{
    const auto keep = keepAlive();
    // The arguments go on by reference, so the relay's changes to the address or to `cancel` reach
    // the browser's caller.
    if (auto relay = moEventRelay)
        relay->BeforeNavigate2(browser, url, flags, targetFrameName, postData, headers, cancel, mlHwnd);
}

void clsIEItem::documentComplete(const BrowserPtr& browser, const std::string&)
{
    const auto keep = keepAlive();
    // Only the first document completed after a download event hooks; a second one finds state 2
    // and is passed over.
    if (loadState_ == 1)
        hookPageWindowOf(browser);
    loadState_ = 2;
}

void clsIEItem::downloadBegin()
{
    const auto keep = keepAlive();
    loadState_ = 1;
    if (auto relay = moEventRelay)
        relay->IEDownloadBegin(mlHwnd);
}

void clsIEItem::downloadComplete()
{
    const auto keep = keepAlive();
    std::string url;
    std::string name;
    // A page that has just replaced the hooked one is hooked before it raises
    // its load event: waiting for its document to complete would miss that
    // event on every page after the first.
    if (hookedPageIsGone())
        hookPageWindowOf(moIE_);
    // Back to 1, so the next completed document hooks its window even if the test above did not.
    loadState_ = 1;
    if (moIE_) {
        // A browser that went away reports an empty address.
        ignoreBrowserErrors([&] {
            url = moIE_->locationUrl();
            name = moIE_->locationName();
        });
    }
    if (auto relay = moEventRelay)
        relay->IEDownloadComplete(url, name, mlHwnd);
}

void clsIEItem::navigateComplete2(const BrowserPtr& browser, const std::string& url)
{
    const auto keep = keepAlive();
    // The relay gets a copy, so its changes to the address stay here.
    std::string address = url;
    if (auto relay = moEventRelay)
        relay->NavigateComplete2(browser, address, mlHwnd);
}

void clsIEItem::navigateError(const BrowserPtr& browser, const std::string& url, const std::string&,
                              std::int32_t& statusCode, bool&)
{
    const auto keep = keepAlive();
    // Copies again: the status code and the cancel flag go back to the caller as they came.
    BrowserPtr b = browser;
    std::string address = url;
    int32_t code = statusCode;
    if (auto relay = moEventRelay)
        relay->IEDNSError(mlHwnd, b, address, code);
}

void clsIEItem::newWindow2(BrowserPtr& newWindow, bool& cancel)
{
    const auto keep = keepAlive();
    BrowserPtr opener = moIE_;
    // Both references lead back to the browser: the relay may supply a window of its own or cancel
    // the new one.
    if (auto relay = moEventRelay)
        relay->NewWindow2(newWindow, cancel, mlHwnd, opener);
}

void clsIEItem::onQuit()
{
    const auto keep = keepAlive();
    if (auto relay = moEventRelay)
        relay->IEOnQuit(mlHwnd);
}

void clsIEItem::onBeforeUnload()
{
    const auto keep = keepAlive();
    BrowserPtr browser = moIE_;
    // The three page window handlers swallow browser errors raised in the relay; the browser
    // handlers above let them through.
    if (auto relay = moEventRelay)
        ignoreBrowserErrors([&] { relay->onBeforeUnload(mlHwnd, browser); });
}

void clsIEItem::onLoad()
{
    const auto keep = keepAlive();
    if (auto relay = moEventRelay)
        ignoreBrowserErrors([&] { relay->OnLoad(mlHwnd); });
}

void clsIEItem::onUnload()
{
    const auto keep = keepAlive();
    if (auto relay = moEventRelay)
        ignoreBrowserErrors([&] { relay->onUnload(mlHwnd); });
}

} // namespace pel::engine
