#include "platform/folders/SpecialFolders.h"
#include "platform/core/PlatformRoot.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace sf = pel::platform::special_folder;
using pel::platform::specialFolders;

// Points HOME and the XDG folders at a temporary home for the life of the object.
class ScopedHome {
public:
    ScopedHome()
    {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", dir_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        fs::create_directories(dir_ / "config");
        dir_.write("config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                            "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n"
                                            "XDG_TEMPLATES_DIR=\"$HOME/Modeles\"\n");
    }
    ~ScopedHome()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    fs::path operator/(const char* name) const { return dir_ / name; }

private:
    static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    pel::test::TempDir dir_;
    std::vector<std::optional<std::string>> saved_;
};

TEST(SpecialFoldersTest, FolderTable)
{
    ScopedHome home;
    const fs::path root = pel::platform::platformRoot();
    struct Case {
        int number;
        fs::path folder;
        bool isFileSystemPath;
    };
    const Case cases[] = {
        // The browser's own folders live under the platform root.
        {sf::Favorites, root / "browser/Favorites", true},
        {sf::InternetCache, root / "browser/Cache", true},
        {sf::Cookies, root / "browser/Cookies", true},
        {sf::History, root / "browser/History", true},
        // The user's folders are the XDG ones.
        {sf::Desktop, home / "Bureau", true},
        {sf::DesktopDirectory, home / "Bureau", true},
        {sf::Personal, home / "Papiers", true},
        {sf::Templates, home / "Modeles", true},
        {sf::Startup, home / "config/autostart", true},
        {sf::AppData, home / "config", true},
        {sf::BitBucket, home / "data/Trash/files", true},
        {sf::Fonts, home / "data/fonts", true},
        // Virtual folders are shown from stand-ins and have no path of their own.
        {sf::Controls, root / "shell/Control Panel", false},
        {sf::Printers, root / "shell/Printers", false},
        {sf::Drives, "/", false},
    };
    for (const Case& c : cases) {
        const auto where = specialFolders().location(c.number);
        ASSERT_TRUE(where) << c.number;
        EXPECT_EQ(where->folder, c.folder) << c.number;
        EXPECT_EQ(where->isFileSystemPath, c.isFileSystemPath) << c.number;
        EXPECT_EQ(specialFolders().path(c.number), c.isFileSystemPath ? c.folder : fs::path()) << c.number;
    }
    // Folders under the platform root exist once asked for.
    EXPECT_TRUE(fs::is_directory(root / "browser/Favorites"));
    EXPECT_TRUE(fs::is_directory(root / "shell/Control Panel"));
}

TEST(SpecialFoldersTest, UnknownNumbersHaveNoLocation)
{
    for (int number : {-1, 1, 12, 13, 14, 15, 25, 28, 29, 35, 1000}) {
        EXPECT_FALSE(specialFolders().location(number)) << number;
        EXPECT_TRUE(specialFolders().path(number).empty()) << number;
    }
}

} // namespace
