/*
 * Keeps the one search window in a static QPointer, which turns null by itself if the window is
 * deleted elsewhere, and passes text and address requests on to the shared services.
 */
#include "plugins/search/SearchLibrary.h"

#include "common/langpack/clsLangPack.h"
#include "platform/open/WebOpener.h"
#include "plugins/search/frmMainFavSearch.h"

#include <QPointer>

namespace pel::search {

namespace {

QPointer<frmMainFavSearch>& window()
{
    static QPointer<frmMainFavSearch> searchWindow;
    return searchWindow;
}

} // namespace

frmMainFavSearch& SearchWindow()
{
    if (!window())
        window() = new frmMainFavSearch;
    return *window();
}

bool HasSearchWindow()
{
    return !window().isNull();
}

void UnloadSearchWindow()
{
    if (window())
        window()->close();
    // This forgets the window without deleting it; the next SearchWindow() creates another.
    window() = nullptr;
}

void SearchWindowUnloaded()
{
    common::g_LangPack().LangPack(std::vector<std::string>());
}

Result<void> OpenURL(const std::string& address)
{
    return platform::openWebAddress(address);
}

} // namespace pel::search
