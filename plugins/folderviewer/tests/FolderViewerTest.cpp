#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include "common/langpack/clsLangPack.h"
#include "common/settings/InstallSettings.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "platform/com/ComClasses.h"
#include "platform/desktop/Desktop.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/SimDriver.h"
#include "plugins/folderviewer/ShellFolderView.h"
#include "plugins/folderviewer/clsOmnisee.h"
#include "plugins/folderviewer/frmOmnisee.h"
#include "testing/WindowPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
namespace sf = pel::platform::special_folder;
using namespace pel::com;
using pel::folderviewer::frmOmnisee;
using pel::folderviewer::ViewerWindow;

std::vector<std::string> texts()
{
    std::vector<std::string> t(1001);
    t[800] = "Back";
    t[801] = "Forward";
    t[802] = "Unknown folder";
    t[803] = "No path (fixed)";
    t[804] = "No path";
    t[805] = "Cannot show the folder";
    return t;
}

std::string pathLine()
{
    return ViewerWindow()->pnlGenInfo->caption().toStdString();
}

bool buttonOn(pel::controls::HoverControl* button)
{
    const bool on = button->enabled();
    // An enabled button shows the system's button text, a disabled one white text.
    EXPECT_EQ(button->foreColor(), on ? 0x80000012u : 0xFFFFFFu);
    return on;
}

class FolderViewerTest : public ::testing::Test {
protected:
    void SetUp() override { viewer = makeRef<pel::folderviewer::clsOmnisee>(); }
    void TearDown() override
    {
        if (ViewerWindow())
            delete ViewerWindow();
    }
    void show(int number, const std::string& code = pel::common::PluginAccessCode())
    {
        viewer->call("Show", number, Variant(texts()), code);
        driver.pump();
    }

    pel::platform::sim::Driver driver;
    Ref<Dispatch> viewer;
};

TEST_F(FolderViewerTest, WrongAccessCodeShowsNothing)
{
    for (const char* code : {"", "wrong!", "QK7#PZ"}) {
        show(sf::Favorites, code);
        EXPECT_FALSE(ViewerWindow()) << code;
    }
    viewer->call("Show", sf::Favorites, Variant(texts()), int16_t(5));
    EXPECT_FALSE(ViewerWindow());
}

TEST_F(FolderViewerTest, FolderTable)
{
    struct Case {
        int number;
        std::string pathLine;
        bool browserShown;
    };
    const std::string favorites = pel::platform::specialFolders().path(sf::Favorites).string();
    const Case cases[] = {
        {sf::Favorites, favorites, true},
        {sf::InternetCache, pel::platform::specialFolders().path(sf::InternetCache).string(), true},
        {sf::History, pel::platform::specialFolders().path(sf::History).string(), true},
        {sf::Cookies, pel::platform::specialFolders().path(sf::Cookies).string(), true},
        // Shown, without a path of its own: up to 21 one text, above another.
        {sf::Controls, "No path (fixed)", true},
        {sf::Drives, "No path (fixed)", true},
        {sf::PrintHood, "No path", true},
        // Unknown to the shell: the browser is hidden.
        {1, "Unknown folder", false},
        {35, "Unknown folder", false},
    };
    for (const Case& c : cases) {
        show(c.number);
        ASSERT_TRUE(ViewerWindow());
        EXPECT_EQ(pathLine(), c.pathLine) << c.number;
        EXPECT_EQ(ViewerWindow()->ShellBrowser->isVisible(), c.browserShown) << c.number;
        EXPECT_TRUE(ViewerWindow()->isVisible());
    }
    // A second Show browses the same window.
    frmOmnisee* first = ViewerWindow();
    show(sf::Favorites);
    EXPECT_EQ(ViewerWindow(), first);
    EXPECT_EQ(ViewerWindow()->ShellBrowser->currentFolder().toStdString(), favorites);
    EXPECT_EQ(ViewerWindow()->cmdBack->caption(), QStringLiteral("Back"));
}

TEST_F(FolderViewerTest, BackAndForwardFollowTheBrowsersCommandStates)
{
    const fs::path favorites = pel::platform::specialFolders().path(sf::Favorites);
    fs::create_directories(favorites / "News");
    std::ofstream(favorites / "Home.url") << "[InternetShortcut]\nURL=http://home.example/\n";
    show(sf::Favorites);
    frmOmnisee& w = *ViewerWindow();
    QListView* list = w.ShellBrowser->list();

    struct Step {
        const char* what;
        std::function<void()> act;
        fs::path folder;
        bool back;
        bool forward;
    };
    const Step steps[] = {
        {"first folder", [] {}, favorites, false, false},
        {"open a subfolder",
         [&] { w.ShellBrowser->navigateToFolder(QString::fromStdString((favorites / "News").string())); },
         favorites / "News", true, false},
        {"back", [&] { w.cmdBack_Click(); }, favorites, false, true},
        {"forward", [&] { w.cmdForward_Click(); }, favorites / "News", true, false},
        {"back again", [&] { w.cmdBack_Click(); }, favorites, false, true},
        {"back at the first folder", [&] { w.cmdBack_Click(); }, favorites, false, true},
    };
    for (const Step& s : steps) {
        s.act();
        driver.pump();
        EXPECT_EQ(w.ShellBrowser->currentFolder().toStdString(), s.folder.string()) << s.what;
        EXPECT_EQ(buttonOn(w.cmdBack), s.back) << s.what;
        EXPECT_EQ(buttonOn(w.cmdForward), s.forward) << s.what;
    }
    EXPECT_FALSE(list->isHidden());

    // The folder's entries arrive in the list.
    QElapsedTimer waited;
    waited.start();
    while (list->model()->rowCount(list->rootIndex()) < 2 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(list->model()->rowCount(list->rootIndex()), 2);
    EXPECT_FALSE(pel::test::saveWindowPicture(w, "frmOmnisee").empty());

    // The empty web address is refused, and Back goes grey.
    w.cmdForward_Click();
    driver.pump();
    ASSERT_TRUE(buttonOn(w.cmdBack));
    w.ShellBrowser->object()->navigate2("http:///");
    driver.pump();
    EXPECT_FALSE(buttonOn(w.cmdBack));
    EXPECT_EQ(w.ShellBrowser->currentFolder().toStdString(), (favorites / "News").string());
}

// Notes the flags of every navigation that the browser starts.
struct NavigationFlags : pel::platform::BrowserEventSink {
    std::vector<std::int32_t> flags;
    void beforeNavigate2(const pel::platform::BrowserPtr&, std::string&, std::int32_t& f, std::string&, std::string&,
                         std::string&, bool&) override
    {
        flags.push_back(f);
    }
};

TEST_F(FolderViewerTest, NoShowLeavesAHistoryEntryOfItsOwn)
{
    const fs::path favorites = pel::platform::specialFolders().path(sf::Favorites);
    const fs::path cookies = pel::platform::specialFolders().path(sf::Cookies);
    fs::create_directories(cookies / "Sub");
    show(sf::Favorites);
    frmOmnisee& w = *ViewerWindow();
    NavigationFlags started;
    const pel::platform::Subscription watch = w.ShellBrowser->object()->advise(started);
    w.BrowseTo(sf::Favorites);
    driver.pump();
    w.BrowseTo(sf::Cookies);
    driver.pump();
    constexpr std::int32_t noHistory = pel::platform::navigate_flag::NoHistory;
    EXPECT_EQ(started.flags, (std::vector<std::int32_t>{noHistory, noHistory}));
    EXPECT_FALSE(buttonOn(w.cmdBack)) << "Back would lead to the folder of the Show before";

    // Back from a subfolder leads to the folder of this Show, and no further.
    w.ShellBrowser->navigateToFolder(QString::fromStdString((cookies / "Sub").string()));
    driver.pump();
    w.cmdBack_Click();
    driver.pump();
    EXPECT_EQ(w.ShellBrowser->currentFolder().toStdString(), cookies.string());
    EXPECT_FALSE(buttonOn(w.cmdBack));
}

// Shell folders that cannot be read, in place of the machine's while the object
// lives.
class BrokenShellFolders : public pel::platform::SpecialFolders {
public:
    std::optional<pel::platform::FolderLocation> location(int) const override
    {
        throw std::runtime_error("The shell's folders cannot be read.");
    }
};

struct ShellFoldersBroken {
    std::unique_ptr<pel::platform::SpecialFolders> previous =
        pel::platform::installSpecialFolders(std::make_unique<BrokenShellFolders>());
    ~ShellFoldersBroken() { pel::platform::installSpecialFolders(std::move(previous)); }
};

TEST_F(FolderViewerTest, AnyErrorWhileBrowsingIsToldWithItsDescription)
{
    show(sf::Favorites);
    pel::platform::DialogScript script;
    {
        const ShellFoldersBroken broken;
        show(sf::Cookies);
    }
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "Cannot show the folder: The shell's folders cannot be read.");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait pointer stays";
    EXPECT_TRUE(ViewerWindow()->isVisible());
}

TEST_F(FolderViewerTest, ResizeKeepsTheLayout)
{
    show(sf::Favorites);
    frmOmnisee& w = *ViewerWindow();
    w.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.ShellBrowser->width(), 700 - 6);
    EXPECT_EQ(w.ShellBrowser->y() + w.ShellBrowser->height() + w.pnlGenInfo->height() + 4, 500);
    EXPECT_EQ(w.pnlGenInfo->y(), w.ShellBrowser->y() + w.ShellBrowser->height() + 2);
    EXPECT_EQ(w.pnlContainer->width(), 700 - 6);
    EXPECT_EQ(w.pnlGenInfo->width(), 700 - 6);
}

TEST_F(FolderViewerTest, TopmostLayerByHandle)
{
    QWidget other;
    other.show();
    const auto handle = pel::platform::desktop().handleOf(&other);
    viewer->call("MakeTopMost", static_cast<int32_t>(handle));
    EXPECT_TRUE(pel::platform::desktop().isTopmost(handle));
    viewer->call("MakeNormal", static_cast<int32_t>(handle));
    EXPECT_FALSE(pel::platform::desktop().isTopmost(handle));
    EXPECT_EQ(viewer->get("VersionStr").toString(), "1.3.000");
}

TEST(FolderViewerPluginTest, CreatedThroughTheRuntime)
{
    pel::platform::sim::Driver driver;
    registerServer(PEL_PLUGIN_PELBROWSE1);
    Ref<Dispatch> viewer = createObject("Omnisee.clsOmnisee");
    Variant number = int32_t(sf::Favorites);
    Variant pack = Variant(texts());
    Variant code = pel::common::PluginAccessCode();
    viewer->call("show", byRef(number), byRef(pack), byRef(code));
    viewer.reset();
    driver.pump();
    // The window stays open after the object is released.
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmOmnisee") && w->isVisible())
            window = w;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PMCViewer"));
    window->close();
}

} // namespace
