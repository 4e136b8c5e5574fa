#include "engine/FloatingAdPass.h"

#include "engine/BrowserErrors.h"
#include "engine/MainWindowPort.h"
#include "engine/clsElementCollector.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"

#include <vector>

namespace pel::engine {

FloatingAdPass::FloatingAdPass(clsMain& engine)
    : engine_(engine)
{
}

void FloatingAdPass::Run()
{
    clsWndUtils* utils = engine_.moWndUtils();
    if (busy_ || !utils)
        return;
    busy_ = true;
    const std::vector<IEItemPtr> items = utils->IECollection();
    const auto lookup = [&engine = engine_](platform::WindowHandle hwnd) {
        clsWndUtils* u = engine.moWndUtils();
        return u ? u->GetIEByHwnd(hwnd) : nullptr;
    };
    const auto log = [&engine = engine_](const std::string& line) { engine.LogEvent(line); };
    for (const IEItemPtr& item : items) {
        const BrowserPtr browser = item->moIE();
        if (!item->mbIsAlive || !browser)
            continue;
        // A browser that went away ends the pass, as any error of a browser does.
        const bool ranToEnd = ignoreBrowserErrors([&] {
            if (engine_.IsAllowedSite(browser->locationUrl()))
                return;
            clsElementCollector collector(engine_.Settings(), lookup, log);
            collector.GetElements_start(item->mlHwnd);
            if (!collector.Removed())
                return;
            if (MainWindowPort* frm = engine_.MainWindow())
                frm->addToTerminatedList(engine_.TrRes(172) + browser->locationUrl());
            if (clsWndUtils* u = engine_.moWndUtils())
                u->PlayDefinedSound();
            engine_.AnimateIcon(102);
        });
        if (!ranToEnd)
            break;
    }
    busy_ = false;
}

} // namespace pel::engine
