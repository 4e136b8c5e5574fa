#include "engine/FloatingAdPass.h"

#include "engine/BrowserErrors.h"
#include "engine/MainWindowPort.h"
#include "engine/clsElementCollector.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"

namespace pel::engine {

FloatingAdPass::FloatingAdPass(clsMain& engine)
    : engine_(engine)
{
}

FloatingAdPass::~FloatingAdPass() = default;

void FloatingAdPass::Run()
{
    clsWndUtils* utils = engine_.moWndUtils();
    if (busy_ || !utils)
        return;
    busy_ = true;
    items_ = utils->IECollection();
    next_ = 0;
    ScanNext();
}

void FloatingAdPass::ScanNext()
{
    while (next_ < items_.size()) {
        const IEItemPtr item = items_[next_++];
        const platform::BrowserPtr browser = item->moIE();
        if (!item->mbIsAlive || !browser)
            continue;
        bool allowed = false;
        // A browser that went away ends the pass, as any error of a browser does.
        if (!ignoreBrowserErrors([&] { allowed = engine_.IsAllowedSite(browser->locationUrl()); }))
            return Finish();
        if (allowed)
            continue;
        const auto lookup = [&engine = engine_](platform::WindowHandle hwnd) {
            clsWndUtils* u = engine.moWndUtils();
            return u ? u->GetIEByHwnd(hwnd) : nullptr;
        };
        const auto log = [&engine = engine_](const std::string& line) { engine.LogEvent(line); };
        collector_ = std::make_unique<clsElementCollector>(engine_.Settings(), lookup, log);
        // The scan ends at once or on a later turn; either way the pass goes
        // on from there, and nothing here runs after it.
        collector_->GetElements_start(item->mlHwnd, nullptr, [this, alive = std::weak_ptr<int>(alive_), browser] {
            if (!alive.expired())
                Scanned(browser);
        });
        return;
    }
    Finish();
}

void FloatingAdPass::Scanned(const platform::BrowserPtr& browser)
{
    const bool removed = collector_ && collector_->Removed();
    const bool ranToEnd = ignoreBrowserErrors([&] {
        if (!removed)
            return;
        if (MainWindowPort* frm = engine_.MainWindow())
            frm->addToTerminatedList(engine_.TrRes(172) + browser->locationUrl());
        if (clsWndUtils* u = engine_.moWndUtils())
            u->PlayDefinedSound();
        engine_.AnimateIcon(102);
    });
    if (!ranToEnd)
        return Finish();
    ScanNext();
}

void FloatingAdPass::Finish()
{
    items_.clear();
    collector_.reset();
    busy_ = false;
}

} // namespace pel::engine
