#pragma once

#include "platform/browser/Browser.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pel::siteman {

// Finds the browser windows of the shell window list.
class BrowserFinder {
public:
    // The class name of a window, "No class" when it has none (or is gone).
    static std::string windowClassName(platform::WindowHandle window);
    // The listed browser window whose frame window is `frame` and has the class
    // "IEFrame"; none when there is no such window. Windows that fail to answer
    // are passed over.
    static platform::BrowserPtr GetIEByHwnd(platform::WindowHandle frame);
    // The listed browser windows that have at least loaded their page, each as
    // the document address, NUL, the document name, NUL, the frame handle in
    // decimal, joined by NUL. A window that fails ends the list.
    static std::string GetAllIEs();
    // The document address and name of the browser window `frame`; false (both
    // empty) when it cannot be read.
    // The browsers of the frames of `browser`'s page, in document order, among
    // its first `limit` embedded objects (objects that are no browser count too).
    static std::vector<platform::BrowserPtr> frames(const platform::BrowserPtr& browser, std::size_t limit = 200);
    static bool urlAndPageName(platform::WindowHandle frame, std::string& url, std::string& pageName);
};

} // namespace pel::siteman
