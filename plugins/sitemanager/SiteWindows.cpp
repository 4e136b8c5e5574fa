#include "plugins/sitemanager/SiteWindows.h"

#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/frmFoundMultiple.h"
#include "plugins/sitemanager/frmManMain.h"
#include "plugins/sitemanager/frmMasterPwd.h"
#include "plugins/sitemanager/frmPwd.h"
#include "plugins/sitemanager/frmSitemanAddNew.h"

#include "plugins/shared/PluginSupport.h"

namespace pel::siteman {

SiteWindows& SiteWindows::forThread()
{
    thread_local SiteWindows windows;
    return windows;
}

void SiteWindows::install()
{
    moduleState().windows = &forThread();
}

frmManMain* SiteWindows::siteList() const
{
    return list_;
}

frmSitemanAddNew* SiteWindows::addNew() const
{
    return addNew_;
}

frmManMain& SiteWindows::ensureSiteList()
{
    if (!list_)
        list_ = new frmManMain;
    return *list_;
}

void SiteWindows::showSiteList()
{
    frmManMain& list = ensureSiteList();
    if (list.isMinimized())
        list.setWindowState(list.windowState() & ~Qt::WindowMinimized);
    plugins::showModeless(&list);
}

void SiteWindows::minimizeSiteList()
{
    frmManMain& list = ensureSiteList();
    list.setWindowState(list.windowState() | Qt::WindowMinimized);
}

void SiteWindows::unloadSiteList()
{
    if (list_)
        list_->close(); // refused while a page is being opened and filled
}

void SiteWindows::showAddNew()
{
    if (!addNew_)
        addNew_ = new frmSitemanAddNew;
    addNew_->exec();
}

void SiteWindows::unloadAddNew()
{
    delete addNew_.data();
}

std::string SiteWindows::chooseSite(const std::string& candidates)
{
    frmFoundMultiple choice;
    return choice.ShowDialog(candidates);
}

void SiteWindows::setSurfAndFillBusy(bool busy)
{
    if (list_)
        list_->setSurfAndFillBusy(busy);
}

bool SiteWindows::askPassword(const std::string& expected)
{
    frmPwd prompt; // made for each prompt, unloaded after it
    return prompt.ShowDialog(expected);
}

std::optional<std::string> SiteWindows::askNewMasterPassword(const std::string& prefill)
{
    frmMasterPwd window;
    return window.askNewPassword(prefill);
}

} // namespace pel::siteman
