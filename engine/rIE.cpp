#include "engine/rIE.h"

namespace pel::engine {

platform::Subscription rIE::advise(rIEEvents& handler)
{
    return handlers_.connect(&handler);
}

#define PEL_RAISE(call) handlers_.deliver([&](rIEEvents* h) { h->call; })

void rIE::BeforeNavigate2(const BrowserPtr& browser, std::string& url, int32_t& flags, std::string& targetFrameName,
                          std::string& postData, std::string& headers, bool& cancel, int32_t& hwnd)
{
    PEL_RAISE(IEBeforeNavigate2(browser, url, flags, targetFrameName, postData, headers, cancel, hwnd));
}

void rIE::NewWindow2(BrowserPtr& newWindow, bool& cancel, int32_t& hwnd, BrowserPtr& opener)
{
    PEL_RAISE(IENewWindow2(newWindow, cancel, hwnd, opener));
}

void rIE::NavigateComplete2(const BrowserPtr& browser, std::string& url, int32_t hwnd)
{
    PEL_RAISE(IENavigateComplete2(browser, url, hwnd));
}

void rIE::OnLoad(int32_t& hwnd)
{
    PEL_RAISE(OnLoad(hwnd));
}
void rIE::onUnload(int32_t& hwnd)
{
    PEL_RAISE(onUnload(hwnd));
}
void rIE::onBeforeUnload(int32_t& hwnd, BrowserPtr& browser)
{
    PEL_RAISE(onBeforeUnload(hwnd, browser));
}
void rIE::IEDownloadBegin(int32_t& hwnd)
{
    PEL_RAISE(DownloadBegin(hwnd));
}
void rIE::IETitleChange(int32_t& hwnd)
{
    PEL_RAISE(TitleChange(hwnd));
}
void rIE::IEOnQuit(int32_t& hwnd)
{
    PEL_RAISE(OnQuit(hwnd));
}
void rIE::IEWindowREgistered(int32_t& hwnd)
{
    PEL_RAISE(WindowRegistered(hwnd));
}
void rIE::IEWindowRemoved(int32_t& hwnd, std::string& reason)
{
    PEL_RAISE(WindowRemoved(hwnd, reason));
}
void rIE::IEWindowDead(int32_t& hwnd)
{
    PEL_RAISE(WindowDead(hwnd));
}

void rIE::IEDownloadComplete(std::string& url, std::string& locationName, int32_t& hwnd)
{
    PEL_RAISE(DownloadComplete(url, locationName, hwnd));
}

void rIE::IEError(std::string& text, int32_t& hwnd)
{
    PEL_RAISE(Error(text, hwnd));
}

void rIE::IEDNSError(int32_t& hwnd, BrowserPtr& browser, std::string& url, int32_t& statusCode)
{
    PEL_RAISE(DNSError(hwnd, browser, url, statusCode));
}

#undef PEL_RAISE

} // namespace pel::engine
