#pragma once

#include "platform/browser/Browser.h"

namespace pel::platform::sim {

// Makes the simulated browsers and their pages.
class SimBrowserEngine final : public BrowserEngine {
public:
    BrowserPtr createApplication() override;
    BrowserPtr createControl(QWidget* host) override;
    DocumentPtr createDetachedDocument(const std::string& html) override;
};

} // namespace pel::platform::sim
