#include "engine/clsWndUtils.h"

#include "engine/BrowserErrors.h"
#include "engine/ClassList.h"
#include "engine/MainWindowPort.h"
#include "engine/TextUtil.h"
#include "engine/clsAsyncHook.h"
#include "engine/clsMain.h"
#include "platform/browser/Browser.h"
#include "platform/browser/Connection.h"
#include "platform/core/AsciiText.h"
#include "platform/desktop/Desktop.h"
#include "platform/input/Sound.h"
#include "platform/process/ProcessControl.h"
#include "platform/shell/ShellWindows.h"

#include <QCoreApplication>

#include <algorithm>

namespace pel::engine {

using platform::desktop;
using platform::WindowHandle;

clsWndUtils::clsWndUtils(clsMain& engine)
    : engine_(engine)
{
    moSW_ = &platform::shellWindows();
    registered_ = moSW_->onWindowRegistered([this](int32_t cookie) { moSW_WindowRegistered(cookie); });
    revoked_ = moSW_->onWindowRevoked([this](int32_t cookie) { moSW_WindowRevoked(cookie); });
}

clsWndUtils::~clsWndUtils()
{
    registered_.reset();
    revoked_.reset();
    moSW_ = nullptr;
}

const std::shared_ptr<rIE>& clsWndUtils::IERelay()
{
    if (!relay_)
        relay_ = std::make_shared<rIE>();
    return relay_;
}

void clsWndUtils::setSweepTimer(bool enabled)
{
    if (MainWindowPort* frm = engine_.MainWindow())
        frm->setDeleteIEsTimerEnabled(enabled);
}

void clsWndUtils::raiseError(const std::string& text, int32_t hwnd)
{
    std::string message = text;
    IERelay()->IEError(message, hwnd);
}

std::string clsWndUtils::GetWndClass(WindowHandle hwnd) const
{
    std::string name = desktop().className(hwnd);
    if (name.empty())
        return "No class";
    if (name.size() > 127)
        name.resize(127);
    return name;
}

bool clsWndUtils::qualifies(const BrowserPtr& browser, bool fullSweep)
{
    // A browser that has gone but is still listed is passed over; asking it
    // would end the sweep before the browsers behind it.
    if (!browser || !browser->isAlive() || browser->typeName() != "IWebBrowser2")
        return false;
    const WindowHandle hwnd = browser->hwnd();
    if (GetWndClass(hwnd) != "IEFrame")
        return false;
    if (fullSweep && static_cast<int>(browser->readyState()) < 2)
        return false;
    return !IsIEInCollection(hwnd);
}

void clsWndUtils::wrap(const BrowserPtr& browser, bool fromRegistration)
{
    auto item = std::make_shared<clsIEItem>();
    item->moEventRelay = IERelay();
    browser->setSilent(engine_.Settings().Silent);
    item->setIE(browser);
    if (fromRegistration)
        engine_.PreventWin(true);
    item->mlHwnd = browser->hwnd();
    item->mbIsAlive = true;
    const platform::WindowOwner owner = desktop().owner(item->mlHwnd);
    item->mlThreadID = owner.thread;
    item->mlProcessID = owner.process;
    collection_.push_back(item);
    int32_t hwnd = item->mlHwnd;
    IERelay()->IEWindowREgistered(hwnd);
}

void clsWndUtils::WrapAllIEInstances()
{
    setSweepTimer(false);
    // Each wrapper's report lets other events run; when one of them drops the
    // collection (the engine switched off, the program quitting), the sweep
    // ends instead of filling the new collection behind its back.
    const unsigned generation = collectionGeneration_;
    handleBrowserErrors(
        [&] {
            for (const BrowserPtr& entry : moSW_->items()) {
                if (collectionGeneration_ != generation)
                    break;
                if (qualifies(entry, true))
                    wrap(entry, false);
            }
        },
        [&](const std::string& description) { raiseError("WrapAllIEInstancies: " + description); });
    setSweepTimer(true);
}

void clsWndUtils::RemoveWrappedIEInstancies()
{
    // The wrappers go with the old collection; one whose event is running
    // stays alive until that event returns.
    std::vector<IEItemPtr> old;
    old.swap(collection_);
    ++collectionGeneration_;
}

bool clsWndUtils::IsIEInCollection(WindowHandle hwnd)
{
    if (collection_.size() > kWrapperLimit) {
        if (MainWindowPort* frm = engine_.MainWindow())
            frm->setStatusText(kLimitMessage);
        return true;
    }
    for (const IEItemPtr& item : collection_)
        if (item->mlHwnd == hwnd)
            return true;
    return false;
}

bool clsWndUtils::dropWrapper(const IEItemPtr& item)
{
    const auto it = std::find(collection_.begin(), collection_.end(), item);
    if (it == collection_.end())
        return false;
    item->setIE(nullptr);
    item->moEventRelay.reset();
    collection_.erase(it);
    return true;
}

void clsWndUtils::removeWrapper(std::size_t index, const std::string& reason)
{
    if (index >= collection_.size())
        return;
    IEItemPtr item = collection_[index]; // alive until the removal is reported
    dropWrapper(item);
    int32_t hwnd = item->mlHwnd;
    std::string why = reason;
    IERelay()->IEWindowRemoved(hwnd, why);
}

void clsWndUtils::RemoveDeadIEs()
{
    if (sweepBusy_)
        return;
    sweepBusy_ = true;
    setSweepTimer(false);
    // The wrapper whose browser is being asked. Reporting a failure lets other
    // events run, which may change the collection, so the one that failed is
    // dropped by identity, not by its former position.
    IEItemPtr examined;
    handleBrowserErrors(
        [&] {
            for (std::size_t index = 0; index < collection_.size(); ++index) {
                if (!collection_[index]->mbIsAlive) {
                    removeWrapper(index, "");
                    break;
                }
            }
            for (std::size_t index = 0; index < collection_.size(); ++index) {
                examined = collection_[index];
                if (examined->mbIsAlive && examined->moIE()
                    && examined->moIE()->readyState() == platform::ReadyState::Uninitialized) {
                    removeWrapper(index, "Readystate 0 win");
                    break;
                }
            }
        },
        [&](const std::string& description) {
            raiseError("RemoveDeadIDs: " + description, examined ? examined->mlHwnd : 0);
            if (examined)
                dropWrapper(examined);
        });
    setSweepTimer(true);
    sweepBusy_ = false;
}

void clsWndUtils::MarkIEasDead(WindowHandle hwnd)
{
    for (const IEItemPtr& item : collection_) {
        if (item->mlHwnd == hwnd) {
            item->mbIsAlive = false;
            break;
        }
    }
    int32_t h = hwnd;
    IERelay()->IEWindowDead(h);
}

BrowserPtr clsWndUtils::GetIEByHwnd(WindowHandle hwnd) const
{
    for (const BrowserPtr& entry : platform::shellWindows().items()) {
        // A browser that went away is not the one asked for.
        bool found = false;
        ignoreBrowserErrors([&] { found = entry && entry->hwnd() == hwnd && GetWndClass(hwnd) == "IEFrame"; });
        if (found)
            return entry;
    }
    return nullptr;
}

void clsWndUtils::moSW_WindowRegistered(int32_t)
{
    if (!engine_.EngineState())
        return;
    setSweepTimer(false);
    handleBrowserErrors(
        [&] {
            const int count = moSW_->count();
            const BrowserPtr entry = count > 0 ? moSW_->item(count - 1) : nullptr;
            if (qualifies(entry, false))
                wrap(entry, true);
        },
        [&](const std::string& description) { raiseError("WindowRegistered: " + description); });
    setSweepTimer(true);
}

void clsWndUtils::moSW_WindowRevoked(int32_t)
{
    if (quittingAll_)
        return;
    RemoveDeadIEs();
}

// --- click inspection ------------------------------------------------------

bool clsWndUtils::IsClassInList(const std::string& className, const std::string& listName) const
{
    const EngineSettings& s = engine_.Settings();
    if (listName.empty())
        return isClassInCommaList(className, s.BrowserClass);
    if (listName == "ENABLED")
        return isClassInCommaList(className, s.EnabledCls);
    if (listName == "DISABLED")
        return isClassInCommaList(className, s.DisabledCls);
    return false;
}

std::string clsWndUtils::InspectClickedWindow()
{
    platform::Desktop& d = desktop();
    const WindowHandle foreground = d.foregroundWindow();
    const platform::Point cursor = d.cursorPosition();
    const WindowHandle under = d.windowFromPoint(cursor);

    auto classOf = [&](WindowHandle w) {
        std::string name = d.className(w);
        if (name.size() > 254)
            name.resize(254);
        return std::string(platform::trimmed(name, platform::kSpace));
    };
    const std::string cursorClass = classOf(under);
    const std::string parentClass = classOf(d.parent(under));
    std::string title = d.title(foreground);
    if (title.size() > 511)
        title.resize(511);

    MainWindowPort* frm = engine_.MainWindow();
    if (frm) {
        frm->setActiveClass(cursorClass);
        frm->setActiveTitle(title);
    }
    lastClickedClass_ = cursorClass;
    engine_.WindowClicked(true);

    bool valid = false;
    if (IsClassInList(cursorClass)) {
        const platform::Rect r = d.windowRect(under);
        valid = cursorClass == "#32768" || (r.left <= cursor.x && cursor.x <= r.right - 30);
        if (valid && frm)
            frm->setActiveClass(cursorClass + " : " + parentClass);
    } else {
        valid = IsClassInList(parentClass);
    }
    mouseInValidRange_ = valid;
    if (frm)
        frm->setValidRectColour(valid ? 0xFFFFFFu : 0u);
    return cursorClass;
}

// --- window operations -------------------------------------------------------

void clsWndUtils::TerminateWindowByHwnd(WindowHandle hwnd)
{
    desktop().sendCloseCommand(hwnd);
}

bool clsWndUtils::KillProcess(WindowHandle hwnd, std::uint32_t exitCode)
{
    platform::Desktop& d = desktop();
    const platform::ProcessId process = d.owner(hwnd).process;
    if (process == 0)
        return false;
    platform::ProcessControl& processes = platform::processControl();
    const std::optional<platform::ProcessIdentity> identity = processes.identify(process);
    // Identified while the window still belongs to it, the process is the
    // window's own and not one that took over its id after it ended.
    if (!identity || d.owner(hwnd).process != process)
        return false;
    return processes.terminate(*identity, exitCode).ok();
}

WindowHandle clsWndUtils::FindTopIEFrame(WindowHandle after) const
{
    platform::Desktop& d = desktop();
    return d.findWindow(d.desktopWindow(), after, std::string("IEFrame"), std::nullopt);
}

void clsWndUtils::TerminateAllWins()
{
    if (panicBusy_)
        return;
    panicBusy_ = true;
    MainWindowPort* frm = engine_.MainWindow();
    if (frm)
        frm->setEnabled(false);
    const clsAsyncHook& keys = engine_.AsyncHook();
    if (keys.ControlPress() || keys.ShiftPress())
        killAllBrowsers();
    else
        QuitAllBrowsers();
    if ((frm = engine_.MainWindow()))
        frm->setEnabled(true);
    panicBusy_ = false;
}

void clsWndUtils::killAllBrowsers()
{
    // A browser whose process cannot be ended (another user's) is passed
    // over, so that the ones behind it still end.
    WindowHandle passed = 0;
    ignoreBrowserErrors([&] {
        for (int round = 0; round < kPanicRounds; ++round) {
            const WindowHandle frame = FindTopIEFrame(passed);
            if (frame == 0)
                break;
            if (!KillProcess(frame, 0))
                passed = frame;
            QCoreApplication::processEvents();
        }
    });
    renewCollection();
}

void clsWndUtils::QuitAllBrowsers()
{
    quittingAll_ = true;
    // Quitting a browser raises its events, which may change the collection.
    const std::vector<IEItemPtr> items = collection_;
    for (const IEItemPtr& item : items) {
        const BrowserPtr browser = item->moIE();
        if (!browser)
            continue;
        ignoreBrowserErrors([&] { browser->stop(); });
        ignoreBrowserErrors([&] { browser->quit(); });
    }
    renewCollection();
    quittingAll_ = false;
}

void clsWndUtils::renewCollection()
{
    RemoveWrappedIEInstancies();
    if (IsWebConnected())
        WrapAllIEInstances();
    engine_.ListActiveIEs();
}

void clsWndUtils::Surf(const std::string& address)
{
    ignoreBrowserErrors([&] {
        const BrowserPtr browser = platform::createBrowserApplication();
        browser->setRegisterAsBrowser(true);
        QCoreApplication::processEvents();
        browser->setVisible(true);
        browser->navigate2(address);
        QCoreApplication::processEvents();
    });
}

void clsWndUtils::SetFocusByHwnd(WindowHandle hwnd)
{
    desktop().bringToTop(hwnd);
}

void clsWndUtils::GetMousePosition(std::int32_t& x, std::int32_t& y) const
{
    const platform::Point p = desktop().cursorPosition();
    x = p.x;
    y = p.y;
}

void clsWndUtils::GetExplorerVersion(std::int16_t& major, std::int16_t& minor, std::int16_t& build) const
{
    const platform::BrowserVersion v = platform::browserVersion();
    major = static_cast<std::int16_t>(v.major);
    minor = static_cast<std::int16_t>(v.minor);
    build = static_cast<std::int16_t>(v.build);
}

std::string clsWndUtils::GetExplorerVersionString() const
{
    std::int16_t major = 0;
    std::int16_t minor = 0;
    std::int16_t build = 0;
    GetExplorerVersion(major, minor, build);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

platform::Point clsWndUtils::cursorTwips() const
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    GetMousePosition(x, y);
    return {x * kTwipsPerPixel, y * kTwipsPerPixel};
}

bool clsWndUtils::IsMouseOverForm(const TwipsRect& form) const
{
    const platform::Point p = cursorTwips();
    return form.left < p.x && p.x < form.left + form.width && form.top < p.y && p.y < form.top + form.height;
}

bool clsWndUtils::IsMouseOverControl(const TwipsRect& control, const TwipsRect& container, const TwipsRect& form) const
{
    return IsMouseOverForm({form.left + container.left + control.left, form.top + container.top + control.top,
                            control.width, control.height});
}

std::int32_t clsWndUtils::ColoursOf(const std::optional<platform::DisplayDepth>& depth)
{
    if (!depth)
        return 0;
    if (depth->planes == 4)
        return 65536;
    if (depth->planes != 1)
        return 0;
    switch (depth->bitsPerPixel) {
    case 4: return 16;
    case 8: return 256;
    case 16: return 65536;
    case 24:
    case 32: return 16700000;
    default: return 0;
    }
}

std::int32_t clsWndUtils::GetAvailableColours() const
{
    return ColoursOf(platform::displayDepth());
}

void clsWndUtils::MakeTopMost(WindowHandle hwnd)
{
    if (!forceTopMost_)
        desktop().setTopmost(hwnd, true);
}

void clsWndUtils::MakeNormal(WindowHandle hwnd)
{
    desktop().setTopmost(hwnd, false);
}

bool clsWndUtils::SetFormStyleBits(WindowHandle hwnd, uint32_t bits, bool set)
{
    uint32_t style = desktop().styleBits(hwnd);
    style = set ? (style | bits) : (style & ~bits);
    desktop().setStyleBits(hwnd, style);
    return true;
}

bool clsWndUtils::IsWebConnected() const
{
    return platform::connection().isOnline() || engine_.Settings().IgnoreWebConnection;
}

void clsWndUtils::PlayWaw(const std::string& file)
{
    platform::Sound& s = platform::sound();
    if (s.hasWaveDevice())
        s.playWave(file);
}

void clsWndUtils::PlayDefinedSound(const std::string& file)
{
    const EngineSettings& s = engine_.Settings();
    if (!s.SpeakerSound)
        return;
    if (s.SoundType)
        platform::sound().tone(2000, 25);
    else
        PlayWaw(file.empty() ? s.SoundFile : file);
}

void clsWndUtils::GetactiveBrowsersInfos()
{
    const WindowHandle foreground = desktop().foregroundWindow();
    if (!IsIEInCollection(foreground))
        return;
    const std::vector<IEItemPtr> items = collection_;
    // A browser that went away ends the look; what was taken from it stays.
    ignoreBrowserErrors([&] {
        for (const IEItemPtr& item : items) {
            if (item->mlHwnd != foreground || !item->moIE())
                continue;
            if (static_cast<int>(item->moIE()->readyState()) < 2)
                continue;
            if (auto doc = item->moIE()->document()) {
                engine_.ActiveURL(doc->url());
                engine_.ActiveTitle(doc->title());
            }
            engine_.ActiveHwnd(item->mlHwnd);
        }
    });
}

} // namespace pel::engine
