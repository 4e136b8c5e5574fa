#include "plugins/launcher/clsLauncher.h"

#include "common/langpack/clsLangPack.h"
#include "common/settings/AppPath.h"
#include "common/settings/clsIni.h"
#include "platform/com/ComClasses.h"
#include "platform/desktop/Desktop.h"
#include "platform/shell/ShellWindows.h"

namespace pel::launcher {

namespace {

constexpr char kSiteManager[] = "Siteman.clssiteman";
constexpr char kBrowserFrameClass[] = "IEFrame";
constexpr char kNoClass[] = "No class";
// The longest class name that is read (one less than the reader's buffer).
constexpr std::size_t kMaxClassName = 127;

platform::WindowHandle handleOf(const com::Variant& v)
{
    return static_cast<platform::WindowHandle>(v.toLong());
}

common::clsLangPack& langPack()
{
    common::clsLangPack& pack = common::g_LangPack();
    pack.SetOwner(common::LangPackOwner::Launcher);
    return pack;
}

} // namespace

clsLauncher::clsLauncher()
{
    addMethod(
        "LaunchFillbee", [this](com::CallArgs&) { return com::Variant(LaunchFillbee()); }, 0, 0);
    addMethod(
        "ReadINI",
        [this](com::CallArgs&) {
            ReadINI();
            return com::Variant();
        },
        0, 0);
    addMethod(
        "GetURLByHwnd", [this](com::CallArgs& a) { return com::Variant(GetURLByHwnd(handleOf(a[0]))); }, 1, 1);
    addMethod(
        "GetWndClass", [this](com::CallArgs& a) { return com::Variant(GetWndClass(handleOf(a[0]))); }, 1, 1);
}

bool clsLauncher::LaunchFillbee()
{
    ReadINI();
    com::Ref<com::Dispatch> siteManager = com::createObject(kSiteManager);
    const platform::WindowHandle foreground = platform::desktop().foregroundWindow();
    if (foreground != 0) {
        const std::string address = GetURLByHwnd(foreground);
        if (!address.empty()) {
            siteManager->call("SetLangPack", com::Variant(langPack().LangPack()));
            com::Variant url = address;
            com::Variant hwnd = static_cast<std::int32_t>(foreground);
            siteManager->call("FillIE", com::byRef(url), com::byRef(hwnd));
            siteManager->get("DumpInfo");
        }
    }
    return false;
}

void clsLauncher::ReadINI()
{
    common::clsIni ini;
    ini.FileName(common::SettingsFilePath().string());
    const std::string language = ini.FileRead("General", "Language", common::kDefaultLanguage);
    (void)langPack().ReadLangPack(language);
}

std::string clsLauncher::GetURLByHwnd(platform::WindowHandle hwnd)
{
    std::string address;
    try {
        for (const platform::BrowserPtr& browser : platform::shellWindows().items()) {
            const platform::WindowHandle frame = browser->hwnd();
            if (GetWndClass(frame) == kBrowserFrameClass && frame == hwnd) {
                if (const platform::DocumentPtr document = browser->document())
                    address = document->url();
                break;
            }
        }
    } catch (const platform::BrowserDisconnected&) {
        // A browser that closes meanwhile ends the walk with what was found.
    }
    return address;
}

std::string clsLauncher::GetWndClass(platform::WindowHandle hwnd)
{
    std::string name = platform::desktop().className(hwnd);
    if (name.empty())
        return kNoClass;
    if (name.size() > kMaxClassName)
        name.resize(kMaxClassName);
    return name;
}

} // namespace pel::launcher
