#include "plugins/sitemanager/BrowserFinder.h"

#include "platform/browser/Document.h"
#include "platform/desktop/Desktop.h"
#include "platform/shell/ShellWindows.h"

#include <algorithm>
#include <vector>

namespace pel::siteman {

using platform::BrowserPtr;
using platform::WindowHandle;

namespace {
const char* const kBrowserFrameClass = "IEFrame";
} // namespace

std::string BrowserFinder::windowClassName(WindowHandle window)
{
    const std::string name = platform::desktop().className(window);
    return name.empty() ? "No class" : name.substr(0, 127);
}

BrowserPtr BrowserFinder::GetIEByHwnd(WindowHandle frame)
{
    for (const BrowserPtr& browser : platform::shellWindows().items()) {
        try {
            if (browser && browser->hwnd() == frame && windowClassName(frame) == kBrowserFrameClass)
                return browser;
        } catch (const platform::BrowserDisconnected&) {
            // a window that closed meanwhile: the next one may still match
        }
    }
    return nullptr;
}

std::string BrowserFinder::GetAllIEs()
{
    std::string list;
    std::vector<WindowHandle> listed;
    try {
        for (const BrowserPtr& browser : platform::shellWindows().items()) {
            if (!browser || browser->typeName() != "IWebBrowser2")
                continue;
            const WindowHandle frame = browser->hwnd();
            if (windowClassName(frame) != kBrowserFrameClass || browser->readyState() <= platform::ReadyState::Loading)
                continue;
            if (std::find(listed.begin(), listed.end(), frame) != listed.end())
                continue;
            const platform::DocumentPtr document = browser->document();
            if (!document)
                break;
            listed.push_back(frame);
            list += document->url() + '\0' + document->nameProp() + '\0' + std::to_string(frame) + '\0';
        }
    } catch (const platform::BrowserDisconnected&) {
        // the list ends with the window that went away
    }
    if (!list.empty())
        list.pop_back();
    return list;
}

std::vector<BrowserPtr> BrowserFinder::frames(const BrowserPtr& browser, std::size_t limit)
{
    std::vector<BrowserPtr> found;
    const platform::DocumentPtr document = browser ? browser->document() : nullptr;
    if (!document)
        return found;
    std::size_t examined = 0;
    for (const platform::EmbeddedObject& object : document->embeddedObjects()) {
        if (++examined > limit)
            break;
        if (object.browser)
            found.push_back(object.browser);
    }
    return found;
}

bool BrowserFinder::urlAndPageName(WindowHandle frame, std::string& url, std::string& pageName)
{
    url.clear();
    pageName.clear();
    try {
        const BrowserPtr browser = GetIEByHwnd(frame);
        const platform::DocumentPtr document = browser ? browser->document() : nullptr;
        if (!document)
            return false;
        url = document->url();
        pageName = document->nameProp();
        return true;
    } catch (const platform::BrowserDisconnected&) {
        url.clear();
        pageName.clear();
        return false;
    }
}

} // namespace pel::siteman
