#include "plugins/folderviewer/clsOmnisee.h"

#include "common/langpack/clsLangPack.h"
#include "platform/desktop/Desktop.h"
#include "plugins/folderviewer/frmOmnisee.h"
#include "plugins/shared/PluginSupport.h"

#include <QPointer>

namespace pel::folderviewer {

namespace {

QPointer<frmOmnisee>& window()
{
    static QPointer<frmOmnisee> viewer;
    return viewer;
}

com::Variant setTopmost(const com::Variant& handle, bool topmost)
{
    platform::desktop().setTopmost(static_cast<platform::WindowHandle>(handle.toLong()), topmost);
    return {};
}

} // namespace

frmOmnisee* ViewerWindow()
{
    return window();
}

clsOmnisee::clsOmnisee()
{
    addMethod(
        "Show",
        [this](com::CallArgs& a) {
            Show(a[0], a[1], a[2]);
            return com::Variant();
        },
        3, 3);
    addMethod(
        "MakeTopMost", [](com::CallArgs& a) { return setTopmost(a[0], true); }, 1, 1);
    addMethod(
        "MakeNormal", [](com::CallArgs& a) { return setTopmost(a[0], false); }, 1, 1);
    addProperty("VersionStr", [] { return com::Variant(plugins::versionText(1, 3, 0)); });
}

void clsOmnisee::Show(const com::Variant& nType, const com::Variant& sLangPack, const com::Variant& sSecID)
{
    if (!plugins::isAccessCode(sSecID))
        return;
    const int number = nType.toLong();
    common::clsLangPack& pack = common::g_LangPack();
    pack.SetOwner(common::LangPackOwner::FolderViewer);
    pack.LangPack(plugins::langTexts(sLangPack));
    if (!window())
        window() = new frmOmnisee;
    pack.SetLanguage(window());
    window()->BrowseTo(number);
    plugins::showModeless(window());
}

} // namespace pel::folderviewer
