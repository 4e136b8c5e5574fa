#include "platform/folders/xdg/XdgSpecialFolders.h"

#include "platform/core/PlatformRoot.h"

#include <QStandardPaths>

#include <algorithm>
#include <array>

namespace fs = std::filesystem;

namespace pel::platform {

namespace {

namespace sf = special_folder;

enum class Kind {
    Browser,     // under the platform root: "browser/<name>"
    Virtual,     // stand-in under the platform root: "shell/<name>", no path of its own
    Standard,    // a QStandardPaths location
    DataChild,   // below the user's data folder (~/.local/share)
    ConfigChild, // below the user's configuration folder (~/.config)
    Fixed,       // an absolute folder of the system
};

struct Entry {
    int number;
    Kind kind;
    const char* name;
    QStandardPaths::StandardLocation standard = QStandardPaths::HomeLocation;
    bool isFileSystemPath = true;
};

constexpr std::array kFolders{
    Entry{sf::Desktop, Kind::Standard, "", QStandardPaths::DesktopLocation},
    Entry{sf::Programs, Kind::Standard, "", QStandardPaths::ApplicationsLocation},
    Entry{sf::Controls, Kind::Virtual, "Control Panel"},
    Entry{sf::Printers, Kind::Virtual, "Printers"},
    Entry{sf::Personal, Kind::Standard, "", QStandardPaths::DocumentsLocation},
    Entry{sf::Favorites, Kind::Browser, "Favorites"},
    Entry{sf::Startup, Kind::ConfigChild, "autostart"},
    Entry{sf::Recent, Kind::Virtual, "Recent"},
    Entry{sf::SendTo, Kind::Virtual, "SendTo"},
    Entry{sf::BitBucket, Kind::DataChild, "Trash/files"},
    Entry{sf::StartMenu, Kind::Standard, "", QStandardPaths::ApplicationsLocation},
    Entry{sf::DesktopDirectory, Kind::Standard, "", QStandardPaths::DesktopLocation},
    Entry{sf::Drives, Kind::Fixed, "/", QStandardPaths::HomeLocation, false},
    Entry{sf::Network, Kind::Virtual, "Network"},
    Entry{sf::NetHood, Kind::Virtual, "NetHood"},
    Entry{sf::Fonts, Kind::DataChild, "fonts"},
    Entry{sf::Templates, Kind::Standard, "", QStandardPaths::TemplatesLocation},
    Entry{sf::CommonStartMenu, Kind::Fixed, "/usr/share/applications"},
    Entry{sf::CommonPrograms, Kind::Fixed, "/usr/share/applications"},
    Entry{sf::CommonStartup, Kind::Fixed, "/etc/xdg/autostart"},
    Entry{sf::AppData, Kind::Standard, "", QStandardPaths::GenericConfigLocation},
    Entry{sf::PrintHood, Kind::Virtual, "PrintHood"},
    Entry{sf::InternetCache, Kind::Browser, "Cache"},
    Entry{sf::Cookies, Kind::Browser, "Cookies"},
    Entry{sf::History, Kind::Browser, "History"},
};

fs::path standardFolder(QStandardPaths::StandardLocation which)
{
    return QStandardPaths::writableLocation(which).toStdString();
}

} // namespace

std::optional<FolderLocation> XdgSpecialFolders::location(int number) const
{
    const auto* entry =
        std::find_if(kFolders.begin(), kFolders.end(), [number](const Entry& e) { return e.number == number; });
    if (entry == kFolders.end())
        return std::nullopt;
    switch (entry->kind) {
    case Kind::Browser: return FolderLocation{platformPath(std::string("browser/") + entry->name), true};
    case Kind::Virtual: return FolderLocation{platformPath(std::string("shell/") + entry->name), false};
    case Kind::Standard: {
        const fs::path folder = standardFolder(entry->standard);
        if (folder.empty())
            return std::nullopt;
        return FolderLocation{folder, true};
    }
    case Kind::DataChild:
        return FolderLocation{standardFolder(QStandardPaths::GenericDataLocation) / entry->name, true};
    case Kind::ConfigChild:
        return FolderLocation{standardFolder(QStandardPaths::GenericConfigLocation) / entry->name, true};
    case Kind::Fixed: return FolderLocation{entry->name, entry->isFileSystemPath};
    }
    return std::nullopt;
}

} // namespace pel::platform
