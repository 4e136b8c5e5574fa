#pragma once

#include "platform/com/DispatchObject.h"
#include "platform/desktop/WindowTypes.h"

#include <string>

namespace pel::launcher {

// "Launcher.clsLauncher": fills the page of the browser window in the
// foreground through the site manager ("Siteman.clsSiteMan").
//
//   LaunchFillbee       reads the language setting, creates a site manager and,
//                       when the foreground window is a browser window showing
//                       a page, hands it the language texts, the page's address
//                       and the window (SetLangPack, FillIE, DumpInfo). Always
//                       False; a site manager that cannot be created raises its
//                       error to the caller.
//   ReadINI             loads the language pack named by "Language" of section
//                       "General" of "pel.ini" in the library's folder
//                       (default "[US] English")
//   GetURLByHwnd(hwnd)  the address of the page in the browser window with that
//                       frame handle (class "IEFrame" only), or ""
//   GetWndClass(hwnd)   the window's class name, or "No class"
class clsLauncher : public com::DispatchObject {
public:
    clsLauncher();

    bool LaunchFillbee();
    void ReadINI();
    std::string GetURLByHwnd(platform::WindowHandle hwnd);
    std::string GetWndClass(platform::WindowHandle hwnd);
};

} // namespace pel::launcher
