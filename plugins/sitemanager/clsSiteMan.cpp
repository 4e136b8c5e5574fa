#include "plugins/sitemanager/clsSiteMan.h"

#include "plugins/sitemanager/BrowserFinder.h"
#include "plugins/sitemanager/BrowserObject.h"
#include "plugins/sitemanager/DumpStore.h"
#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/PageCapture.h"
#include "plugins/sitemanager/PageFiller.h"
#include "plugins/sitemanager/PasswordCheck.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteManWindows.h"
#include "plugins/sitemanager/SiteMatcher.h"

#include "common/langpack/clsLangPack.h"
#include "platform/browser/Document.h"
#include "platform/core/AsciiText.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>

#include <cstdio>
#include <ctime>
#include <mutex>

namespace pel::siteman {

using com::CallArgs;
using com::Variant;
using platform::BrowserPtr;

namespace {

PageWaitTiming& pageWaitTiming()
{
    thread_local PageWaitTiming timing;
    return timing;
}

// Whether an optional argument was given (an Empty variant counts as left out).
bool given(CallArgs& a, std::size_t index)
{
    return a.has(index) && !a[index].isEmpty();
}

SiteManWindows* windows()
{
    return siteManWindows();
}

// Temporary dumps of an earlier run go when the plug-in starts in a process.
void removeStaleTempDumpsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { DumpStore::removeTempDumps(); });
}

// Texts joined by ", ".
std::string joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "" : ", ") + t;
    return out;
}

std::string versionText()
{
    char revision[16];
    std::snprintf(revision, sizeof revision, "%03d", PEL_VERSION_PATCH);
    return std::to_string(PEL_VERSION_MAJOR) + "." + std::to_string(PEL_VERSION_MINOR) + "." + revision;
}

} // namespace

clsSiteMan::clsSiteMan()
{
    removeStaleTempDumpsOnce();
    addMembers();
}

void clsSiteMan::setPageWaitTiming(const PageWaitTiming& timing)
{
    pageWaitTiming() = timing;
}

void clsSiteMan::addMembers()
{
    addMethod("GetElements_start", &clsSiteMan::getElementsStart, 1, 2);
    addMethod("GetElements", &clsSiteMan::getElements, 1, 2);
    addProperty("Error", [] { return Variant(std::string()); });
    addMethod("CollectAllElements", &clsSiteMan::collectAllElements, 1, 1);
    addMethod("FillAllElements", &clsSiteMan::fillAllElements, 1, 1);
    addMethod("GetIEByHwnd", &clsSiteMan::getIEByHwnd, 1, 1);
    addProperty("Elements", [this] { return Variant(elementTexts()); });
    addMethod("Show", &clsSiteMan::show, 1, 1);
    addMethod("WriteHTML", &clsSiteMan::writeHTML, 10, 12);
    addMethod("FillIE", &clsSiteMan::fillIE, 2, 2);
    addMethod("FillElements", &clsSiteMan::fillElements, 1, 2);
    addMethod("GetAllIEs", &clsSiteMan::getAllIEs, 0, 0);
    addMethod("ShowAddNew", &clsSiteMan::showAddNew, 0, 0);
    addMethod("OpenAndFillIE", &clsSiteMan::openAndFillIE, 2, 2);
    addMethod("FilesToArray", &clsSiteMan::filesToArray, 1, 2);
    addMethod("GetDumpInfo", &clsSiteMan::getDumpInfo, 1, 3);
    addMethod("GetUrlAndPageNameByHwnd", &clsSiteMan::getUrlAndPageNameByHwnd, 3, 3);
    addMethod("DeleteDump", &clsSiteMan::deleteDump, 1, 1);
    addProperty("DumpInfo", [this] { return Variant(dumpInfo_); });
    addMethod("Surf", &clsSiteMan::surf, 1, 1);
    addMethod("UnloadAddNewForm", &clsSiteMan::unloadAddNewForm, 0, 0);
    addMethod("GetAllDumpsInfo", &clsSiteMan::getAllDumpsInfo, 0, 0);
    addMethod("FindSiteToBeFilled", &clsSiteMan::findSiteToBeFilled, 1, 1);
    addMethod("GetDumpData", &clsSiteMan::getDumpData, 1, 1);
    addMethod("CheckPassword", &clsSiteMan::checkPassword, 1, 1);
    addProperty("PasswordStatus", [this] { return Variant(passwordStatus_); });
    addMethod("SetLangPack", &clsSiteMan::setLangPack, 1, 1);
    addMethod("ReadINI", &clsSiteMan::readINI, 0, 0);
    addMethod("MakeDecryptedTempDump", &clsSiteMan::makeDecryptedTempDump, 2, 2);
    addMethod("Export", &clsSiteMan::exportDump, 2, 2);
    addMethod("Import", &clsSiteMan::importDump, 0, 0);
    addProperty("VersionStr", [] { return Variant(versionText()); });
    addProperty("NumberOfFieldsFound", [this] { return Variant(static_cast<int32_t>(numberOfFieldsFound_)); });
    addProperty("AllDumps", [this] { return Variant(SiteDumps::withSecrets(allDumps_)); });
    addMethod("Minimize", &clsSiteMan::minimize, 0, 0);
    addMethod("unloadMainForm", &clsSiteMan::unloadMainForm, 0, 0);
    addEvent("SiteinfoUpdated");
}

BrowserPtr clsSiteMan::topBrowser(CallArgs& a, std::size_t browserArg, std::size_t frameArg) const
{
    if (given(a, browserArg))
        return BrowserObject::from(a[browserArg]);
    return BrowserFinder::GetIEByHwnd(a[frameArg].toLong());
}

std::vector<std::string> clsSiteMan::elementTexts() const
{
    std::vector<std::string> texts;
    for (const FieldRecord& record : elements_)
        texts.push_back(record.text());
    texts.emplace_back();
    return texts;
}

// --- capture -------------------------------------------------------------------

Variant clsSiteMan::getElementsStart(CallArgs& a)
{
    elements_.clear();
    if (const BrowserPtr top = topBrowser(a, 1, 0))
        elements_ = PageCapture::capture(top);
    return Variant(false);
}

Variant clsSiteMan::getElements(CallArgs& a)
{
    try {
        if (const BrowserPtr top = topBrowser(a, 1, 0))
            PageCapture::collectFrames(top, elements_);
    } catch (const platform::BrowserDisconnected&) {
        // the window went away: the fields found so far stay
    }
    return Variant(false);
}

Variant clsSiteMan::collectAllElements(CallArgs& a)
{
    try {
        PageCapture::collectAll(BrowserObject::from(a[0]), elements_);
    } catch (const platform::BrowserDisconnected&) {
        // the window went away: the fields found so far stay
    }
    return {};
}

Variant clsSiteMan::getIEByHwnd(CallArgs& a)
{
    return BrowserObject::wrap(BrowserFinder::GetIEByHwnd(a[0].toLong()));
}

Variant clsSiteMan::getAllIEs(CallArgs&)
{
    return Variant(BrowserFinder::GetAllIEs());
}

Variant clsSiteMan::getUrlAndPageNameByHwnd(CallArgs& a)
{
    std::string url, pageName;
    BrowserFinder::urlAndPageName(a[0].toLong(), url, pageName);
    a[1] = url;
    a[2] = pageName;
    return {};
}

// --- site dumps ----------------------------------------------------------------

Variant clsSiteMan::writeHTML(CallArgs& a)
{
    SiteDumps::WriteRequest request;
    SiteInfo& info = request.info;
    info[InfoField::PageURL] = a[0].toString();
    info[InfoField::PageTitle] = a[1].toString();
    info[InfoField::Date] = a[2].toString();
    info[InfoField::Memo] = a[3].toString();
    info[InfoField::PageName] = a[4].toString();
    info[InfoField::Style] = a[5].toString();
    info[InfoField::User] = a[6].toString();
    info[InfoField::Pass] = a[7].toString();
    info[InfoField::Alias] = a[8].toString();
    request.temporary = a[9].toBool();
    if (given(a, 10))
        request.path = a[10].toString();
    request.encrypt = given(a, 11);
    request.fields = elements_;

    const std::optional<int> written = SiteDumps::write(request);
    if (!written)
        return Variant(false);
    numberOfFieldsFound_ = *written;
    raiseEvent("SiteinfoUpdated");
    return Variant(true);
}

Variant clsSiteMan::filesToArray(CallArgs& a)
{
    const bool folders = given(a, 1) && a[1].toBool();
    const std::optional<std::vector<std::string>> names = SiteDumps::filesToArray(a[0].toString(), folders);
    return names ? Variant(*names) : Variant();
}

Variant clsSiteMan::getDumpInfo(CallArgs& a)
{
    const bool fullPathGiven = given(a, 1);
    std::string path = a[0].toString();
    const std::string info = SiteDumps::dumpInfo(
        path, fullPathGiven, given(a, 2) ? SiteDumps::Unreadable::ReturnError : SiteDumps::Unreadable::ShowBox);
    if (!fullPathGiven)
        a[0] = path;
    return Variant(info);
}

bool clsSiteMan::readAllDumps()
{
    return SiteDumps::allDumpsInfo(dumpFiles_, allDumps_);
}

Variant clsSiteMan::getAllDumpsInfo(CallArgs&)
{
    return Variant(readAllDumps());
}

Variant clsSiteMan::getDumpData(CallArgs& a)
{
    return Variant(SiteDumps::dumpData(a[0].toString()));
}

Variant clsSiteMan::deleteDump(CallArgs& a)
{
    SiteDumps::deleteDump(a[0].toString());
    return Variant(false);
}

Variant clsSiteMan::makeDecryptedTempDump(CallArgs& a)
{
    SiteDumps::makeDecryptedTempDump(a[0].toString(), a[1].toString());
    return Variant(false);
}

Variant clsSiteMan::exportDump(CallArgs& a)
{
    return Variant(SiteDumps::exportDump(a[0].toString(), a[1].toString()));
}

Variant clsSiteMan::importDump(CallArgs&)
{
    return Variant(SiteDumps::importDump());
}

// --- matching and filling ------------------------------------------------------

std::string clsSiteMan::findSite(std::string lowerUrl)
{
    fillOrigin_.reset();
    if (allDumps_.size() <= 1)
        return {};
    const std::vector<SiteMatcher::Candidate> found = SiteMatcher::matches(allDumps_, lowerUrl);
    if (found.empty()) {
        passwordStatus_ = true;
        return {};
    }
    const bool chosen = found.size() > 1;
    const std::string path =
        chosen ? (windows() ? windows()->chooseSite(SiteMatcher::candidatesText(found)) : "") : found.front().path;
    if (path.empty() || !PasswordCheck::CheckPassword(path, passwordStatus_))
        return {};
    // The list holds no secrets: the filled site's info is read whole.
    std::string fullPath = path;
    const std::string info = SiteDumps::dumpInfo(fullPath, true, SiteDumps::Unreadable::ShowBox);
    std::string text = SiteDumps::dumpData(path);
    if (text.empty() || info.empty())
        return {};
    dumpInfo_ = chosen ? info : info + '\0' + path;
    fillOrigin_ = SiteMatcher::originOf(lowerUrl);
    return text;
}

Variant clsSiteMan::findSiteToBeFilled(CallArgs& a)
{
    if (allDumps_.size() <= 1)
        return Variant(std::string());
    const std::string url = platform::asciiLower(a[0].toString());
    a[0] = url;
    return Variant(findSite(url));
}

void clsSiteMan::readStoredValues(const std::string& dumpText)
{
    storedValues_.clear();
    if (const platform::DocumentPtr dump = platform::createDetachedDocument(dumpText))
        storedValues_ = StoredValues::fromDocument(*dump);
}

bool clsSiteMan::fillTop(const BrowserPtr& top)
{
    elements_.clear();
    if (!top)
        return false;
    if (fillOrigin_) {
        const platform::DocumentPtr page = top->document();
        const std::string shown = page ? page->url() : std::string();
        if (!SiteMatcher::mayFill(*fillOrigin_, shown)) {
            // The window shows another site's page by now: its fields get nothing.
            passwordStatus_ = false;
            platform::MsgBox("The page was not filled: the window shows " + shown + ", which is not a page of "
                                 + *fillOrigin_ + ".",
                             platform::vbOKOnly + platform::vbExclamation, kBoxTitle);
            return false;
        }
    }
    const PageFiller::Withheld withheld = PageFiller::fill(top, storedValues_, std::time(nullptr));
    if (!withheld.empty()) {
        // The user would otherwise take the empty fields for a fill that failed unseen.
        platform::MsgBox("These stored fields were not filled: " + joined(withheld.names)
                             + ". The page has them only in a frame of another site (" + joined(withheld.frameOrigins)
                             + "), which gets no stored values.",
                         platform::vbOKOnly + platform::vbExclamation, kBoxTitle);
    }
    return true;
}

Variant clsSiteMan::fillIE(CallArgs& a)
{
    dumpInfo_.clear();
    const std::string url = platform::asciiLower(a[0].toString());
    a[0] = url;
    try {
        if (!readAllDumps()) {
            passwordStatus_ = true;
            return Variant(false);
        }
        const std::string text = findSite(url);
        if (text.empty())
            return Variant(false);
        readStoredValues(text);
        if (fillTop(BrowserFinder::GetIEByHwnd(a[1].toLong())))
            return Variant(true);
        dumpInfo_.clear(); // nothing was filled
    } catch (const platform::BrowserDisconnected&) {
        // the window went away: nothing more to fill
    }
    return Variant(false);
}

Variant clsSiteMan::fillElements(CallArgs& a)
{
    try {
        fillTop(topBrowser(a, 1, 0));
    } catch (const platform::BrowserDisconnected&) {
        // the window went away: nothing more to fill
    }
    return Variant(false);
}

Variant clsSiteMan::fillAllElements(CallArgs& a)
{
    try {
        PageFiller::fillAll(BrowserObject::from(a[0]), storedValues_, std::time(nullptr));
    } catch (const platform::BrowserDisconnected&) {
        // the window went away: nothing more to fill
    }
    return {};
}

Variant clsSiteMan::openAndFillIE(CallArgs& a)
{
    const std::string url = SiteMatcher::withScheme(a[0].toString());
    const std::string dumpPath = a[1].toString();
    storedValues_.clear();
    if (windows())
        windows()->setSurfAndFillBusy(true);
    ModuleState& state = moduleState();
    bool filled = false;
    try {
        const BrowserPtr browser = platform::createBrowserApplication();
        browser->setRegisterAsBrowser(true);
        browser->setVisible(true);
        browser->navigate2(url);
        state.busy = true;
        PageWait::waitForPage(*browser, pageWaitTiming());
        state.busy = false;

        const std::string text = SiteDumps::dumpData(dumpPath);
        std::string path = dumpPath;
        const std::string info = SiteDumps::dumpInfo(path, true, SiteDumps::Unreadable::ReturnError);
        if (!text.empty() && !info.empty() && info != "ERROR") {
            fillOrigin_ = SiteMatcher::originOf(url);
            readStoredValues(text);
            filled = fillTop(browser);
        }
    } catch (const platform::BrowserDisconnected&) {
        // the new window was closed before it could be filled
    }
    state.busy = false;
    if (windows())
        windows()->setSurfAndFillBusy(false);
    return Variant(filled);
}

Variant clsSiteMan::surf(CallArgs& a)
{
    try {
        const BrowserPtr browser = platform::createBrowserApplication();
        browser->setRegisterAsBrowser(true);
        QCoreApplication::processEvents();
        browser->setVisible(true);
        browser->navigate2(SiteMatcher::withScheme(a[0].toString()));
        QCoreApplication::processEvents();
    } catch (const platform::BrowserDisconnected&) {
        // the window was closed at once
    }
    return {};
}

// --- passwords and language ----------------------------------------------------

Variant clsSiteMan::checkPassword(CallArgs& a)
{
    return Variant(PasswordCheck::CheckPassword(a[0].toString(), passwordStatus_));
}

Variant clsSiteMan::setLangPack(CallArgs& a)
{
    common::clsLangPack& pack = common::g_LangPack();
    pack.SetOwner(common::LangPackOwner::SiteManager);
    pack.LangPack(a[0].toStringArray());
    MasterPassword::ReadINI();
    return {};
}

Variant clsSiteMan::readINI(CallArgs&)
{
    MasterPassword::ReadINI();
    return {};
}

// --- windows -------------------------------------------------------------------

Variant clsSiteMan::show(CallArgs& a)
{
    if (windows())
        windows()->showSiteList();
    moduleState().hostObject = a[0].isObject() ? a[0].toObject() : nullptr;
    return {};
}

Variant clsSiteMan::showAddNew(CallArgs&)
{
    if (windows())
        windows()->showAddNew();
    return {};
}

Variant clsSiteMan::unloadAddNewForm(CallArgs&)
{
    if (windows())
        windows()->unloadAddNew();
    return {};
}

Variant clsSiteMan::minimize(CallArgs&)
{
    if (windows())
        windows()->minimizeSiteList();
    return {};
}

Variant clsSiteMan::unloadMainForm(CallArgs&)
{
    if (windows())
        windows()->unloadSiteList();
    moduleState().hostObject.reset();
    return {};
}

} // namespace pel::siteman
