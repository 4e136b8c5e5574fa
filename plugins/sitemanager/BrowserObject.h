#pragma once

#include "platform/browser/Browser.h"
#include "platform/com/DispatchObject.h"

namespace pel::siteman {

// A browser handed across late-bound calls (the site manager's optional
// `vWebBrowser` and `oObj` arguments, the result of GetIEByHwnd). It answers
// HWND, LocationURL, LocationName and ReadyState.
class BrowserObject : public com::DispatchObject {
public:
    explicit BrowserObject(platform::BrowserPtr browser);

    const platform::BrowserPtr& browser() const { return browser_; }

    // A variant holding a new BrowserObject, or Nothing for no browser.
    static com::Variant wrap(platform::BrowserPtr browser);
    // The browser held by a variant; none when it holds no BrowserObject.
    static platform::BrowserPtr from(const com::Variant& value);

private:
    platform::BrowserPtr browser_;
};

} // namespace pel::siteman
