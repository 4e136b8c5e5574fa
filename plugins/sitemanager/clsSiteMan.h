#pragma once

#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/PageWait.h"
#include "plugins/sitemanager/SiteInfo.h"
#include "plugins/sitemanager/StoredValues.h"

#include "platform/browser/Browser.h"
#include "platform/com/DispatchObject.h"

#include <optional>
#include <string>
#include <vector>

namespace pel::siteman {

// The site manager ("Siteman.clsSiteMan"), called late-bound by member name:
// it captures the fields of a browser page, writes and reads encrypted site
// dumps, finds the stored site for a page address, checks the master and site
// passwords, fills the page, and opens the site manager's windows.
//
// Optional arguments are tested for presence only; an Empty variant counts as
// left out, so that a caller can skip one and pass a later one. Arguments that
// a member changes (FillIE's and FindSiteToBeFilled's address, GetDumpInfo's
// path, GetUrlAndPageNameByHwnd's outputs) must be passed by reference.
// Event: SiteinfoUpdated() after every site dump written.
class clsSiteMan : public com::DispatchObject {
public:
    clsSiteMan();

    // Timing of OpenAndFillIE's wait for its page (shortened by tests).
    static void setPageWaitTiming(const PageWaitTiming& timing);

private:
    // Capture (fields of the page of a browser window or of a given browser).
    com::Variant getElementsStart(com::CallArgs& a);
    com::Variant getElements(com::CallArgs& a);
    com::Variant collectAllElements(com::CallArgs& a);
    com::Variant getIEByHwnd(com::CallArgs& a);
    com::Variant getAllIEs(com::CallArgs& a);
    com::Variant getUrlAndPageNameByHwnd(com::CallArgs& a);
    // Site dumps.
    com::Variant writeHTML(com::CallArgs& a);
    com::Variant filesToArray(com::CallArgs& a);
    com::Variant getDumpInfo(com::CallArgs& a);
    com::Variant getAllDumpsInfo(com::CallArgs& a);
    com::Variant getDumpData(com::CallArgs& a);
    com::Variant deleteDump(com::CallArgs& a);
    com::Variant makeDecryptedTempDump(com::CallArgs& a);
    com::Variant exportDump(com::CallArgs& a);
    com::Variant importDump(com::CallArgs& a);
    // Matching and filling.
    com::Variant fillIE(com::CallArgs& a);
    com::Variant findSiteToBeFilled(com::CallArgs& a);
    com::Variant fillElements(com::CallArgs& a);
    com::Variant fillAllElements(com::CallArgs& a);
    com::Variant openAndFillIE(com::CallArgs& a);
    com::Variant surf(com::CallArgs& a);
    // Passwords and language.
    com::Variant checkPassword(com::CallArgs& a);
    com::Variant setLangPack(com::CallArgs& a);
    com::Variant readINI(com::CallArgs& a);
    // Windows.
    com::Variant show(com::CallArgs& a);
    com::Variant showAddNew(com::CallArgs& a);
    com::Variant unloadAddNewForm(com::CallArgs& a);
    com::Variant minimize(com::CallArgs& a);
    com::Variant unloadMainForm(com::CallArgs& a);

    void addMembers();
    // The browser of an optional argument, else the browser window `frame`.
    platform::BrowserPtr topBrowser(com::CallArgs& a, std::size_t browserArg, std::size_t frameArg) const;
    bool readAllDumps();
    std::string findSite(std::string lowerUrl);
    void readStoredValues(const std::string& dumpText);
    // Fills the page of `top` and its frames, unless the page is no longer one
    // of the origin being filled (scheme, host and port of the address that was
    // matched or opened): then a box says so and PasswordStatus becomes False.
    // False when nothing was filled.
    bool fillTop(const platform::BrowserPtr& top);
    std::vector<std::string> elementTexts() const;

    std::string dumpInfo_;
    std::vector<std::string> allDumps_{std::string()};
    std::vector<std::string> dumpFiles_{std::string()};
    bool passwordStatus_ = false;
    int numberOfFieldsFound_ = 0;
    std::vector<FieldRecord> elements_;
    StoredValues storedValues_;
    // The origin of the page being filled: the page must still be of it when it
    // is filled (it may have been redirected within it meanwhile).
    std::optional<std::string> fillOrigin_;
};

} // namespace pel::siteman
