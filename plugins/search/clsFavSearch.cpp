/*
 * Exposes the search window to a host by name. Show checks the access code, loads the texts, then
 * fetches, translates, centres and shows the window, while UnloadMainForm closes it through the
 * library.
 */
#include "plugins/search/clsFavSearch.h"

#include "common/langpack/clsLangPack.h"
#include "plugins/search/SearchLibrary.h"
#include "plugins/search/frmMainFavSearch.h"
#include "plugins/shared/PluginSupport.h"

namespace pel::search {

clsFavSearch::clsFavSearch()
{
    addMethod(
        "Show",
        [this](com::CallArgs& a) {
            Show(a[0], a[1]);
            return com::Variant();
        },
        2, 2);
    addMethod(
        "Init",
        [this](com::CallArgs&) {
            Init();
            return com::Variant();
        },
        0, 0);
    addProperty("VersionStr", [] { return com::Variant(plugins::versionText(1, 3, 0)); });
    addMethod(
        "UnloadMainForm",
        [this](com::CallArgs&) {
            UnloadMainForm();
            return com::Variant();
        },
        0, 0);
    // The flag is therefore already set when a host first calls Show.
    Init();
}

void clsFavSearch::Show(const com::Variant& sLangPack, const com::Variant& sSecID)
{
    // The check comes first, so a wrong code leaves texts and window untouched; the host gets the
    // same empty Variant either way.
    if (!plugins::isAccessCode(sSecID))
        return;
    if (!initialised_)
        Init();
    common::clsLangPack& pack = common::g_LangPack();
    pack.SetOwner(common::LangPackOwner::QuickSearch);
    // The texts must be in the pack before SetLanguage applies them to the window below.
    pack.LangPack(plugins::langTexts(sLangPack));
    frmMainFavSearch& window = SearchWindow();
    pack.SetLanguage(&window);
    plugins::CenterForm(&window);
    plugins::showModeless(&window);
}

void clsFavSearch::UnloadMainForm()
{
    UnloadSearchWindow();
}

} // namespace pel::search
