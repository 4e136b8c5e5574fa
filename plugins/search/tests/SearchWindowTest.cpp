/*
 * Drives the quick search window as its user and the plugin runtime do, with shortcuts written
 * into the platform's favourites folder and a browser cache simulated by the driver. The fixture
 * creates the search object, whose "Show" opens the one shared window; the tests then set its
 * fields, call its handlers or send it keys, and read the outcome from the grid and the status
 * line. A search runs to its end inside the click handler but lets events through while the grid
 * fills, which the tests about closing the window use. The favourites folder is shared by the
 * tests, so those that add shortcuts others would notice remove them again.
 */
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "common/settings/InstallSettings.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "platform/com/ComClasses.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/SimDriver.h"
#include "plugins/search/SearchLibrary.h"
#include "plugins/search/clsFavSearch.h"
#include "plugins/search/frmMainFavSearch.h"
#include "plugins/shared/WindowDesign.h"
#include "testing/RecordingWebOpener.h"
#include "testing/WindowPicture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
namespace sf = pel::platform::special_folder;
using namespace pel::com;
using pel::search::frmMainFavSearch;

std::vector<std::string> texts()
{
    // A text's number is its index, so 1001 elements cover the numbers 0 to 1000. Numbers not
    // named below stay empty texts.
    std::vector<std::string> t(1001);
    const std::pair<int, const char*> known[] = {{700, "Content search from favorites"},
                                                 {701, "Search from name"},
                                                 {702, "Search from URL"},
                                                 {703, "Search result"},
                                                 {705, "New search"},
                                                 {706, "Search"},
                                                 {707, "Surf"},
                                                 {708, "Close"},
                                                 {709, "Found"},
                                                 {710, "matches"},
                                                 {711, "Search failed:"},
                                                 {712, "Favorites explorer"},
                                                 {718, "Search from cache"},
                                                 {719, "Type"},
                                                 {720, "Title"},
                                                 {721, "URL"},
                                                 {722, "Folder"},
                                                 {723, "Favorites"},
                                                 {724, "Cache"},
                                                 {725, "Cache explorer"}};
    for (const auto& [n, text] : known)
        t[static_cast<std::size_t>(n)] = text;
    return t;
}

// A file of the same name is overwritten, so the fixture can write its three shortcuts before each
// test without piling them up.
void addShortcut(const std::string& name, const std::string& url)
{
    const fs::path fav = pel::platform::specialFolders().path(sf::Favorites);
    std::ofstream(fav / (name + ".url")) << "[InternetShortcut]\r\nURL=" << url << "\r\n";
}

// Asks for visibility as well as the name, because a closed window can remain among the top-level
// widgets until its deletion is carried out. Gives null when none fits.
QWidget* visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    return nullptr;
}

class SearchWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The walk lists shortcuts by name, so the indexes are "Example news" 0, "Local" 1 and
        // "Shop" 2, whatever the order of writing. Each one serves a case: "Shop" has the searched
        // word only in its address, and "Local" has no address.
        addShortcut("Example news", "http://news.example/");
        addShortcut("Shop", "https://shop.example/news");
        addShortcut("Local", "");
        driver.addCacheEntry("http://news.example/today");
        driver.addCacheEntry("file:///home/user/news.html");
        search = makeRef<pel::search::clsFavSearch>();
    }
    // Runs after a failed assertion too, so a window left open by one test is not found by the
    // next one's "Show".
    void TearDown() override { pel::search::UnloadSearchWindow(); }

    // Opens the window the way the runtime does, through the member name, and returns the shared
    // window. A second call gives the same one, so a reference from an earlier call stays good as
    // long as that window lives.
    frmMainFavSearch& show()
    {
        search->call("Show", Variant(texts()), pel::common::PluginAccessCode());
        EXPECT_TRUE(pel::search::HasSearchWindow());
        return pel::search::SearchWindow();
    }
    static std::string status(frmMainFavSearch& w) { return w.pnlInfo->caption().toStdString(); }
    static std::vector<std::string> column(frmMainFavSearch& w, int c)
    {
        // Grid rows count from 1, so the last one is rows() itself.
        std::vector<std::string> cells;
        for (int row = 1; row <= w.grdResult->rows(); ++row)
            cells.push_back(w.grdResult->cellText(row, c).toStdString());
        return cells;
    }
    static void press(QWidget* target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so a search started by Enter has ended
        // when the caller goes on to check the grid.
        QCoreApplication::sendEvent(target, &event);
    }

    // Searches the cache alone for its `count` hits in `w`; `user` acts at the
    // second look at the events, while the grid fills (more looks come before
    // it is full).
    void searchManyWhileUserActs(frmMainFavSearch& w, int count, const std::function<void()>& user)
    {
        for (int i = 0; i < count; ++i)
            driver.addCacheEntry("http://many.example/" + std::to_string(i));
        w.chkName->setChecked(false);
        w.chkURL->setChecked(false);
        w.chkCache->setChecked(true);
        w.txtSearchStr->setText(QStringLiteral("many"));
        int passes = 0;
        QTimer acting;
        // With an interval of 0 the timer fires whenever events are looked at. The click below
        // returns only after the search, so each pass counted here happened while the search was
        // running.
        QObject::connect(&acting, &QTimer::timeout, [&] {
            if (++passes == 2)
                user();
        });
        acting.start(0);
        w.cmdSearch_Click();
        // Fails if the grid filled without looking at the events twice: `user` would not have
        // acted then, and the caller's checks would say nothing about an interruption.
        EXPECT_GE(passes, 2);
    }

    // Declared before `search` and so destroyed after it: the simulated platform outlives the
    // object that works on it.
    pel::platform::sim::Driver driver;
    Ref<Dispatch> search;
};

TEST_F(SearchWindowTest, ShowNeedsTheAccessCode)
{
    for (const char* code : {"", "nope", "qk7#PZ"}) {
        search->call("Show", Variant(texts()), code);
        EXPECT_FALSE(pel::search::HasSearchWindow()) << code;
    }
    frmMainFavSearch& w = show();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Findlet"));
    EXPECT_EQ(w.FXPanel2->caption(), QStringLiteral("Content search from favorites"));
    EXPECT_EQ(w.cmdSearch->caption(), QStringLiteral("Search"));
    EXPECT_EQ(w.grdResult->columnHeader(3), QStringLiteral("Title"));
    // The hidden column carries the favourite's index in the full list, which is of use to the
    // program, not to the user.
    EXPECT_FALSE(w.grdResult->columnVisible(1));
    EXPECT_TRUE(w.chkName->isChecked() && w.chkURL->isChecked() && !w.chkCache->isChecked());
    EXPECT_EQ(search->get("VersionStr").toString(), "1.3.000");
    // A second Show finds the same window.
    EXPECT_EQ(&show(), &w);
}

TEST_F(SearchWindowTest, SearchFillsTheGridAndTheStatusLine)
{
    frmMainFavSearch& w = show();
    w.txtSearchStr->setText(QStringLiteral("NEWS"));
    w.chkCache->setChecked(true);
    press(w.txtSearchStr, Qt::Key_Return);
    // Favourites by name or address, then the cache.
    EXPECT_EQ(column(w, 3), (std::vector<std::string>{"Example news", "Shop", "", ""}));
    EXPECT_EQ(column(w, 4), (std::vector<std::string>{"http://news.example/", "https://shop.example/news",
                                                      "http://news.example/today", "file:///home/user/news.html"}));
    EXPECT_EQ(column(w, 2), (std::vector<std::string>{"Favorites", "Favorites", "Cache", "Cache"}));
    // These are positions among all favourites, not among the hits: "Local" has 1 and does not
    // match, so "Shop" shows 2 in the second row. Cache rows have no index.
    EXPECT_EQ(column(w, 1), (std::vector<std::string>{"0", "2", "", ""}));
    EXPECT_EQ(status(w), "Found 2 Favorites matches. Found 2 Cache matches. ");
    EXPECT_TRUE(w.cmdSearch->enabled());

    // The cache alone: its hits are appended; the status shows the cache part only.
    w.chkName->setChecked(false);
    w.chkURL->setChecked(false);
    w.txtSearchStr->setText(QStringLiteral("today"));
    w.cmdSearch_Click();
    // The four rows of the search before stay, and the one cache hit becomes row 5. Only a search
    // that includes the favourites starts with an empty grid.
    EXPECT_EQ(w.grdResult->rows(), 5);
    EXPECT_EQ(w.grdResult->cellText(5, 4), QStringLiteral("http://news.example/today"));
    EXPECT_EQ(status(w), "Found 1 Cache matches. ");

    // A new search empties the grid and keeps the status line.
    w.cmdClear_Click();
    EXPECT_EQ(w.grdResult->rows(), 0);
    EXPECT_EQ(status(w), "Found 1 Cache matches. ");

    // Nothing found: 0 hits.
    w.chkName->setChecked(true);
    w.txtSearchStr->setText(QStringLiteral("nothing at all"));
    w.cmdSearch_Click();
    // The cache box is still checked from above, so both parts report, each with its 0.
    EXPECT_EQ(status(w), "Found 0 Favorites matches. Found 0 Cache matches. ");
}

TEST_F(SearchWindowTest, WhatTheWalkLeftOutIsInTheStatusLine)
{
    addShortcut("Cut", "http://good.example/\x01http://evil.example/");
    addShortcut("Named\x01http:evil", "http://named.example/");
    frmMainFavSearch& w = show();
    w.txtSearchStr->setText(QStringLiteral("example"));
    w.cmdSearch_Click();
    EXPECT_EQ(column(w, 3), (std::vector<std::string>{"Example news", "Shop"}));
    const std::string shown = status(w);
    // The status line has room for the first message only. Two shortcuts were left out, hence "(1
    // more)", and the two lines of the tooltip have a single line break between them.
    EXPECT_TRUE(shown.starts_with("Found 2 Favorites matches. The shortcut ")) << shown;
    EXPECT_TRUE(shown.ends_with(" holds the character 1. (1 more) ")) << shown;
    EXPECT_EQ(w.pnlInfo->toolTip().count('\n'), 1) << "every message in the tooltip, one a line";
    EXPECT_FALSE(pel::test::saveWindowPicture(w, "frmMainFavSearch-problems").empty());

    // A search without problems clears them.
    const fs::path fav = pel::platform::specialFolders().path(sf::Favorites);
    fs::remove(fav / "Cut.url");
    fs::remove(fav / "Named\x01http:evil.url");
    // Each search walks the favourites folder anew, so the removed files no longer count and their
    // messages go from both the status line and the tooltip.
    w.cmdSearch_Click();
    EXPECT_EQ(status(w), "Found 2 Favorites matches. ");
    EXPECT_TRUE(w.pnlInfo->toolTip().isEmpty());
}

TEST_F(SearchWindowTest, EnterDoesNothingWhileASearchRuns)
{
    frmMainFavSearch& w = show();
    w.txtSearchStr->setText(QStringLiteral("shop"));
    // A disabled search button is how Enter knows that a search is running, so disabling it by
    // hand is enough to imitate one.
    pel::plugins::setButtonEnabled(w.cmdSearch, false);
    press(w.txtSearchStr, Qt::Key_Enter);
    EXPECT_EQ(w.grdResult->rows(), 0);
    pel::plugins::setButtonEnabled(w.cmdSearch, true);
    // Sent to a check box this time: Enter searches from wherever the focus is, not only from the
    // text field.
    press(w.chkName, Qt::Key_Enter);
    EXPECT_EQ(w.grdResult->rows(), 1);
}

TEST_F(SearchWindowTest, SurfOpensOnlyWebAddresses)
{
    // Takes the place of the web opener and notes each address, so nothing is really opened.
    const auto opened = pel::test::RecordingWebOpener::install();
    pel::platform::DialogScript dialogs;
    frmMainFavSearch& w = show();
    w.chkCache->setChecked(true);
    // The empty text matches every favourite and every cache entry that may be listed, which
    // brings all kinds of address into one grid: web, empty and local file.
    w.txtSearchStr->setText(QStringLiteral(""));
    w.cmdSearch_Click();
    const std::vector<std::string> urls = column(w, 4);

    w.cmdSurf_Click(); // no row selected
    // Turns a position in `urls`, counted from 0, into a grid row, counted from 1. The empty
    // address of "Local" is at position 1 and so gives row 2.
    auto rowOf = [&](const std::string& url) {
        return static_cast<int>(std::find(urls.begin(), urls.end(), url) - urls.begin()) + 1;
    };
    w.grdResult->setSelectedRow(rowOf("")); // the shortcut without an address
    w.cmdSurf_Click();
    w.grdResult->setSelectedRow(rowOf("https://shop.example/news"));
    w.cmdSurf_Click();
    // Comparing the whole list also shows that the two clicks before, without a row and without an
    // address, opened nothing. They did not bring up a message either, as the next check tells.
    EXPECT_EQ(*opened, std::vector<std::string>{"https://shop.example/news"});
    EXPECT_TRUE(dialogs.messageBoxes().empty());

    // A local file of the cache is never run: the user is told why.
    w.grdResult->setSelectedRow(rowOf("file:///home/user/news.html"));
    w.cmdSurf_Click();
    EXPECT_EQ(opened->size(), 1u);
    ASSERT_EQ(dialogs.messageBoxes().size(), 1u);
    EXPECT_NE(dialogs.messageBoxes()[0].prompt.find("file:///home/user/news.html"), std::string::npos);
    pel::platform::installWebOpener(nullptr);
}

TEST_F(SearchWindowTest, AShortcutInWindows1252IsListedAndOpenedAsWritten)
{
    const auto opened = pel::test::RecordingWebOpener::install();
    const fs::path fav = pel::platform::specialFolders().path(sf::Favorites);
    // The first two values are not valid UTF-8 and are read as Windows-1252: DF is U+00DF, in
    // UTF-8 C3 9F, and 80 is the euro sign, E2 82 AC. The second tells Windows-1252 from Latin-1,
    // where 80 is a control character. The third is valid UTF-8 already and must come through
    // unchanged, not be converted again. The literals are split because "e" and "5" would count as
    // digits of the escape before them.
    struct Case {
        const char* name;
        std::string bytes; // the value as the shortcut file holds it
        std::string text;  // as it is listed and opened (UTF-8)
    } cases[] = {
        {"Western",
         "http://de.example/Stra\xDF"
         "e",
         "http://de.example/Stra\xC3\x9F"
         "e"},
        {"Euro",
         "http://shop.example/\x80"
         "5",
         "http://shop.example/\xE2\x82\xAC"
         "5"},
        {"UTF-8", "http://fr.example/caf\xC3\xA9", "http://fr.example/caf\xC3\xA9"},
    };
    frmMainFavSearch& w = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(fav / (std::string(c.name) + ".url"), std::ios::binary)
            << "[InternetShortcut]\r\nURL=" << c.bytes << "\r\n";
        w.txtSearchStr->setText(QString::fromLatin1(c.name));
        w.cmdSearch_Click();
        // The case's name occurs in one shortcut only. The row of the case before is gone, because
        // a search of the favourites fills the grid afresh.
        ASSERT_EQ(w.grdResult->rows(), 1);
        EXPECT_EQ(w.grdResult->cellText(1, 4).toStdString(), c.text);
        w.grdResult->setSelectedRow(1);
        w.cmdSurf_Click();
        ASSERT_FALSE(opened->empty());
        // The address must reach the web opener exactly as the grid shows it; a second conversion
        // on the way would change its bytes.
        EXPECT_EQ(opened->back(), c.text);
    }
    pel::platform::installWebOpener(nullptr);
    for (const Case& c : cases) // the favourites are the other tests' too
        fs::remove(fav / (std::string(c.name) + ".url"));
}

TEST_F(SearchWindowTest, ACacheAddressWithTheCharacter1IsLeftOutAndReported)
{
    driver.addCacheEntry("http://good.example/\x01http://evil.example/");
    frmMainFavSearch& w = show();
    w.chkName->setChecked(false);
    w.chkURL->setChecked(false);
    w.chkCache->setChecked(true);
    w.txtSearchStr->setText(QStringLiteral("example"));
    w.cmdSearch_Click();
    // The cache entry for the local file does not contain "example", so one hit is left beside the
    // entry that is reported.
    EXPECT_EQ(column(w, 4), (std::vector<std::string>{"http://news.example/today"}));
    // Had the address with the character 1 been listed, its second half would have moved into the
    // field after the address. The empty cell shows that nothing spilled over.
    EXPECT_EQ(column(w, 5), (std::vector<std::string>{""}));
    EXPECT_NE(status(w).find("left out"), std::string::npos) << status(w);
}

TEST_F(SearchWindowTest, HeaderClicksSortUpThenDown)
{
    frmMainFavSearch& w = show();
    w.cmdSearch_Click();
    struct Step {
        int column;
        std::vector<std::string> titles;
        int image;
    };
    // Image 4 marks a column sorted upwards and 3 one sorted downwards. The second click on column
    // 3 turns its order round, while column 4 starts upwards whatever column 3 had. There the
    // empty address of "Local" comes first, and "http:" sorts before "https:" because ":" is less
    // than "s".
    const Step steps[] = {
        {3, {"Example news", "Local", "Shop"}, 4},
        {3, {"Shop", "Local", "Example news"}, 3},
        {4, {"Local", "Example news", "Shop"}, 4},
    };
    for (const Step& s : steps) {
        w.grdResult_ColumnClick(s.column);
        EXPECT_EQ(column(w, 3), s.titles) << s.column;
        EXPECT_EQ(w.grdResult->columnImage(s.column), s.image) << s.column;
        EXPECT_TRUE(w.grdResult->columnImageOnRight(s.column));
    }
    // The column sorted before shows "no sort" now.
    EXPECT_EQ(w.grdResult->columnImage(3), 5);
    EXPECT_FALSE(pel::test::saveWindowPicture(w, "frmMainFavSearch").empty());
}

TEST_F(SearchWindowTest, ExplorersOpenTheFolderViewerWhenThereIsOne)
{
    frmMainFavSearch& w = show();
    w.cmdExplore_Click(); // no folder viewer registered: nothing happens
    EXPECT_FALSE(visibleWindow("frmOmnisee"));

    registerServer(PEL_PLUGIN_PELBROWSE1);
    w.cmdCache_Click();
    // The viewer is looked for only after the pending events have been handled.
    driver.pump();
    QWidget* viewer = visibleWindow("frmOmnisee");
    ASSERT_TRUE(viewer);
    // Closed here because the fixture's TearDown unloads the search window only.
    viewer->close();
}

TEST_F(SearchWindowTest, ClosingWhileTheGridFillsEndsTheSearchAndThenTheWindow)
{
    // A QPointer turns null when its window is deleted, so the test can ask whether the window
    // still exists without touching freed memory.
    QPointer<frmMainFavSearch> w = &show();
    searchManyWhileUserActs(*w, 1000, [&] { w->close(); });
    // Closing hides the window at once, but the object has to last until the search has returned,
    // since the search still uses the grid and its own members.
    ASSERT_TRUE(w) << "the window went while the search was still writing into it";
    EXPECT_LT(w->grdResult->rows(), 1000) << "the search goes on after the close";
    EXPECT_FALSE(w->isVisible());
    // A deferred deletion is only a posted event, and no event loop runs here to carry it out.
    // Sending it by hand marks the moment at which the window may go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(pel::search::HasSearchWindow());
}

TEST_F(SearchWindowTest, ShownAgainWhileTheGridFillsTheSearchGoesOnAndTheStatusCountsTheGrid)
{
    // The user closes the window while the grid fills, and opens the quick
    // search again at once.
    QPointer<frmMainFavSearch> w = &show();
    // Both steps happen within one look at the events, so the search finds the window visible
    // again when it goes on and has no reason to stop.
    searchManyWhileUserActs(*w, 900, [&] {
        w->close();
        show();
    });
    ASSERT_TRUE(w);
    EXPECT_EQ(&pel::search::SearchWindow(), w.data()) << "a second window";
    EXPECT_TRUE(w->isVisible());
    // All 900 hits are there once: reopening neither emptied the grid nor began a second search,
    // and the status line agrees with the rows.
    EXPECT_EQ(w->grdResult->rows(), 900);
    EXPECT_EQ(status(*w), "Found 900 Cache matches. ");
    EXPECT_TRUE(w->cmdSearch->enabled());
    // Closed after the search, it goes as any window does.
    w->close();
    // The close made during the search was taken back by the second "Show"; only this later one
    // deletes the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(SearchWindowTest, ClosingReleasesTheTextsAndUnloadMainFormCloses)
{
    show();
    search->call("UnloadMainForm");
    EXPECT_FALSE(pel::search::HasSearchWindow());
    EXPECT_FALSE(visibleWindow("frmMainFavSearch"));
}

// Goes the whole way through the runtime: the library is registered, its objects are created by
// their class names, and the arguments are passed by reference as variants. Without the fixture,
// the test needs a driver of its own and has to close the window itself.
TEST(SearchPluginTest, ClassesAreCreatedThroughTheRuntime)
{
    pel::platform::sim::Driver driver;
    driver.addCacheEntry("http://cached.example/");
    registerServer(PEL_PLUGIN_PELFIND);
    Ref<Dispatch> cache = createObject("pelFavSearch.clsGetCacheList");
    Variant text = "CACHED";
    // The record has six fields with only the address filled, and the array ends with the empty
    // element that every result list has, hits or not.
    EXPECT_EQ(cache->call("GetCacheURLList", byRef(text)).toStringArray(),
              (std::vector<std::string>{"\x01http://cached.example/\x01\x01\x01\x01", ""}));

    Ref<Dispatch> search = createObject("pelFavSearch.clsFavSearch");
    Variant pack = Variant(texts());
    Variant code = pel::common::PluginAccessCode();
    search->call("Show", byRef(pack), byRef(code));
    // Drops the test's only reference to the object, so the window cannot depend on its caller
    // keeping it.
    search.reset();
    // The window stays open after the object is released.
    QWidget* window = visibleWindow("frmMainFavSearch");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Findlet"));
    window->close();
}

} // namespace
