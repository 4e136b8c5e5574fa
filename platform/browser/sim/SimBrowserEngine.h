#pragma once

#include "platform/browser/Browser.h"

namespace pel::platform::sim {

// Makes the simulated browsers and their pages.
class SimBrowserEngine final : public BrowserEngine {
public:
    // The version the simulated browser reports unless a test sets another.
    static constexpr BrowserVersion kDefaultVersion{6, 0, 2900};

    BrowserVersion version() const override { return version_; }
    void setVersion(BrowserVersion version) { version_ = version; }
    BrowserPtr createApplication() override;
    BrowserPtr createControl(QWidget* host) override;
    DocumentPtr createDetachedDocument(const std::string& html) override;
    // The value "Start Page" of the browser's options in the registry
    // (BrowserOptionKeys.h).
    std::string startPage() override;
    Result<void> setStartPage(const std::string& url) override;

private:
    BrowserVersion version_ = kDefaultVersion;
};

// The simulated browser engine when it is the one in use (std::logic_error
// otherwise).
SimBrowserEngine& simBrowserEngine();

} // namespace pel::platform::sim
