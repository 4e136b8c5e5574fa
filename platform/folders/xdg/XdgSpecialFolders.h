#pragma once

#include "platform/folders/SpecialFolders.h"

namespace pel::platform {

// Special folders on a Linux desktop:
// - the browser's folders (favourites, cache, cookies, history) are folders of
//   the browser under the platform root ("browser/Favorites", ...);
// - the user's folders are the XDG user folders (desktop, documents, templates,
//   the applications menu, autostart, the trash, fonts, configuration);
// - virtual folders without a place on disk (control panel, printers, network,
//   the computer) are shown from empty stand-in folders under the platform root
//   ("shell/<name>"), the computer from "/";
// - the rest are unknown.
// Folders under the platform root are created when asked for.
class XdgSpecialFolders final : public SpecialFolders {
public:
    std::optional<FolderLocation> location(int number) const override;
};

} // namespace pel::platform
