#pragma once

#include "plugins/sitemanager/SiteManWindows.h"

#include <QPointer>

namespace pel::siteman {

class frmManMain;
class frmSitemanAddNew;

// The site manager's own windows, one set per thread: the site list (one
// instance, created on first use), the add-site wizard and the choice among
// matching sites. Install it with install().
class SiteWindows final : public SiteManWindows {
public:
    // The calling thread's windows.
    static SiteWindows& forThread();
    // Makes the calling thread's windows those of the site manager's module state.
    static void install();

    void showSiteList() override;
    void minimizeSiteList() override;
    void unloadSiteList() override;
    void showAddNew() override;
    void unloadAddNew() override;
    std::string chooseSite(const std::string& candidates) override;
    void setSurfAndFillBusy(bool busy) override;
    bool hasPasswordWindows() const override { return true; }
    bool askPassword(const std::string& expected) override;
    std::optional<std::string> askNewMasterPassword(const std::string& prefill) override;

    // The site list window; null when none exists.
    frmManMain* siteList() const;
    frmSitemanAddNew* addNew() const;

private:
    frmManMain& ensureSiteList();

    QPointer<frmManMain> list_;
    QPointer<frmSitemanAddNew> addNew_;
};

} // namespace pel::siteman
