#pragma once

#include "platform/browser/Browser.h"
#include "platform/desktop/Listeners.h"

#include <cstdint>
#include <string>

namespace pel::engine {

using platform::BrowserPtr;

// The events of the relay. Every event that concerns a browser carries the
// handle of its frame window. Arguments taken by non-const reference are the
// browser's own: a handler that sets a cancel flag or replaces the new window's
// object decides for the browser.
class rIEEvents {
public:
    virtual ~rIEEvents() = default;
    virtual void IEBeforeNavigate2(const BrowserPtr& browser, std::string& url, int32_t& flags,
                                   std::string& targetFrameName, std::string& postData, std::string& headers,
                                   bool& cancel, int32_t& hwnd)
    {
        (void)browser, (void)url, (void)flags, (void)targetFrameName, (void)postData, (void)headers, (void)cancel,
            (void)hwnd;
    }
    virtual void IENewWindow2(BrowserPtr& newWindow, bool& cancel, int32_t& hwnd, BrowserPtr& opener)
    {
        (void)newWindow, (void)cancel, (void)hwnd, (void)opener;
    }
    virtual void IENavigateComplete2(const BrowserPtr& browser, std::string& url, int32_t hwnd)
    {
        (void)browser, (void)url, (void)hwnd;
    }
    virtual void DownloadBegin(int32_t& hwnd) { (void)hwnd; }
    virtual void DownloadComplete(std::string& url, std::string& locationName, int32_t& hwnd)
    {
        (void)url, (void)locationName, (void)hwnd;
    }
    virtual void TitleChange(int32_t& hwnd) { (void)hwnd; }
    virtual void OnQuit(int32_t& hwnd) { (void)hwnd; }
    virtual void OnLoad(int32_t& hwnd) { (void)hwnd; }
    virtual void onUnload(int32_t& hwnd) { (void)hwnd; }
    virtual void onBeforeUnload(int32_t& hwnd, BrowserPtr& browser) { (void)hwnd, (void)browser; }
    virtual void WindowRegistered(int32_t& hwnd) { (void)hwnd; }
    virtual void WindowRemoved(int32_t& hwnd, std::string& reason) { (void)hwnd, (void)reason; }
    virtual void WindowDead(int32_t& hwnd) { (void)hwnd; }
    virtual void Error(std::string& text, int32_t& hwnd) { (void)text, (void)hwnd; }
    virtual void DNSError(int32_t& hwnd, BrowserPtr& browser, std::string& url, int32_t& statusCode)
    {
        (void)hwnd, (void)browser, (void)url, (void)statusCode;
    }
};

// The one relay shared by all browser wrappers: each operation raises one event
// with exactly its own arguments to every connected handler.
class rIE {
public:
    [[nodiscard]] platform::Subscription advise(rIEEvents& handler);

    void BeforeNavigate2(const BrowserPtr& browser, std::string& url, int32_t& flags, std::string& targetFrameName,
                         std::string& postData, std::string& headers, bool& cancel, int32_t& hwnd);
    void NewWindow2(BrowserPtr& newWindow, bool& cancel, int32_t& hwnd, BrowserPtr& opener);
    void NavigateComplete2(const BrowserPtr& browser, std::string& url, int32_t hwnd);
    void OnLoad(int32_t& hwnd);
    void onUnload(int32_t& hwnd);
    void onBeforeUnload(int32_t& hwnd, BrowserPtr& browser);
    void IEDownloadBegin(int32_t& hwnd);
    void IETitleChange(int32_t& hwnd);
    void IEOnQuit(int32_t& hwnd);
    void IEWindowREgistered(int32_t& hwnd);
    void IEWindowRemoved(int32_t& hwnd, std::string& reason);
    void IEWindowDead(int32_t& hwnd);
    void IEDownloadComplete(std::string& url, std::string& locationName, int32_t& hwnd);
    void IEError(std::string& text, int32_t& hwnd);
    void IEDNSError(int32_t& hwnd, BrowserPtr& browser, std::string& url, int32_t& statusCode);

private:
    platform::Listeners<rIEEvents*> handlers_;
};

} // namespace pel::engine
