#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace pel::platform {

// The shell's special folders by their standard numbers.
namespace special_folder {
inline constexpr int Desktop = 0;
inline constexpr int Programs = 2;
inline constexpr int Controls = 3;
inline constexpr int Printers = 4;
inline constexpr int Personal = 5;
inline constexpr int Favorites = 6;
inline constexpr int Startup = 7;
inline constexpr int Recent = 8;
inline constexpr int SendTo = 9;
inline constexpr int BitBucket = 10;
inline constexpr int StartMenu = 11;
inline constexpr int DesktopDirectory = 16;
inline constexpr int Drives = 17;
inline constexpr int Network = 18;
inline constexpr int NetHood = 19;
inline constexpr int Fonts = 20;
inline constexpr int Templates = 21;
inline constexpr int CommonStartMenu = 22;
inline constexpr int CommonPrograms = 23;
inline constexpr int CommonStartup = 24;
inline constexpr int CommonDesktopDirectory = 25;
inline constexpr int AppData = 26;
inline constexpr int PrintHood = 27;
inline constexpr int AltStartup = 29;
inline constexpr int CommonAltStartup = 30;
inline constexpr int CommonFavorites = 31;
inline constexpr int InternetCache = 32;
inline constexpr int Cookies = 33;
inline constexpr int History = 34;
} // namespace special_folder

// Where the shell keeps one special folder.
struct FolderLocation {
    // The folder whose entries show the special folder (a browser can show it).
    std::filesystem::path folder;
    // Whether `folder` is the special folder's own path on disk. A virtual
    // folder (the control panel, the printers) is shown from a stand-in folder
    // and has no path of its own.
    bool isFileSystemPath = true;
};

// The shell's special folders: the browser's own folders (favourites, cache,
// cookies, history) and the user's folders (desktop, documents, ...).
class SpecialFolders {
public:
    virtual ~SpecialFolders() = default;

    // The location of special folder `number`; none when the shell does not
    // know that folder.
    virtual std::optional<FolderLocation> location(int number) const = 0;

    // The special folder's path on disk; empty for a virtual or unknown folder.
    std::filesystem::path path(int number) const;
};

// The implementation chosen at start (the user's XDG folders unless another was
// installed); null puts that one back.
SpecialFolders& specialFolders();
// Installs `implementation` and hands back the one it replaces.
std::unique_ptr<SpecialFolders> installSpecialFolders(std::unique_ptr<SpecialFolders> implementation);

} // namespace pel::platform
