// Browser snapshots: a round trip through "pel.ini" that reopens the same
// placements and addresses on the simulated desktop, the slot buttons, and
// slots that cannot be read.
#include "EngineFixture.h"
#include "engine/Snapshots.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/DialogScript.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace pel::engine;
using namespace pel::platform;

namespace {

class SnapshotTest : public pel::engine::test::EngineFixture {
protected:
    // A browser on `url` (a page of its own) placed at `rect`, shown as `show`.
    BrowserPtr browserAt(const std::string& url, Rect rect, ShowCommand show = ShowCommand::Normal)
    {
        driver.addPage(url, "<html><title>" + url + "</title></html>");
        BrowserPtr b = driver.openBrowser(url);
        WindowPlacement place;
        place.normalPosition = rect;
        place.showCommand = show;
        desktop().setPlacement(b->hwnd(), place);
        return b;
    }
    // Starts the engine on, so that it wraps the open browsers.
    void startOn()
    {
        registerWasherDouble();
        start();
        ASSERT_TRUE(engine.EngineState());
    }
    std::string slot(int n) const { return settings.readSection("Snapshot", std::to_string(n) + "M"); }
    void setSlot(int n, const std::string& text) const
    {
        ASSERT_TRUE(settings.writeSection("Snapshot", std::to_string(n) + "M", text));
    }
    // Address, normal rectangle and show command of each open browser window.
    struct Opened {
        std::string url;
        Rect normal;
        ShowCommand show;
        friend bool operator==(const Opened&, const Opened&) = default;
    };
    std::vector<Opened> opened() const
    {
        std::vector<Opened> out;
        for (const BrowserPtr& b : driver.browserWindows()) {
            const auto place = desktop().placement(b->hwnd());
            out.push_back({b->locationUrl(), place->normalPosition, place->showCommand});
        }
        return out;
    }
};

TEST_F(SnapshotTest, ARoundTripReopensTheSamePlacementsAndAddresses)
{
    browserAt("http://a.example/", {10, 20, 410, 320});
    browserAt("http://b.example/", {50, 60, 650, 560}, ShowCommand::Maximized);
    startOn();
    const std::vector<Opened> before = opened();
    ASSERT_EQ(before.size(), 2u);

    ASSERT_TRUE(engine.Snapshot().SaveSnapShot(2));
    EXPECT_EQ(slot(2), "10|20|410|320|0|1|http://a.example/|50|60|650|560|0|3|http://b.example/|");
    EXPECT_EQ(frm.snapshotButtons[1].colour, Snapshots::kUsedColour);
    EXPECT_EQ(frm.snapshotButtons[1].tooltip, "1. http://a.example/. 2. http://b.example/. ");
    EXPECT_EQ(frm.snapshotButtons[0].colour, Snapshots::kEmptyColour);

    for (const BrowserPtr& b : driver.browserWindows())
        driver.close(b);
    ASSERT_TRUE(driver.browserWindows().empty());

    engine.Snapshot().ShowSnapshot(2);
    driver.pump();
    EXPECT_EQ(opened(), before);
    EXPECT_TRUE(frm.enabled);
    for (const BrowserPtr& b : driver.browserWindows())
        EXPECT_TRUE(b->visible() && b->registerAsBrowser());
}

TEST_F(SnapshotTest, AnAddressWithTheSeparatorNeverShiftsTheFieldsAfterIt)
{
    browserAt("http://a.example/q?x=1|2", {1, 2, 301, 202});
    browserAt("http://b.example/", {5, 6, 305, 206});
    startOn();
    ASSERT_TRUE(engine.Snapshot().SaveSnapShot(1));
    EXPECT_EQ(slot(1), "1|2|301|202|0|1|http://a.example/q?x=1%7C2|5|6|305|206|0|1|http://b.example/|");
    for (const BrowserPtr& b : driver.browserWindows())
        driver.close(b);

    engine.Snapshot().ShowSnapshot(1);
    driver.pump();
    const std::vector<Opened> after = opened();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].url, "http://b.example/");
    EXPECT_EQ(after[1].normal, (Rect{5, 6, 305, 206}));
}

TEST_F(SnapshotTest, ASnapshotHoldsTheFirstTenBrowsers)
{
    for (int i = 0; i < 12; ++i)
        browserAt("http://p" + std::to_string(i) + ".example/", {i, i, 100 + i, 100 + i});
    startOn();
    const std::string text = engine.Snapshot().GetSnapshot();
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 70);
}

TEST_F(SnapshotTest, SavingWithoutBrowsersSaysSoAndStoresNothing)
{
    startOn();
    DialogScript script;
    EXPECT_FALSE(engine.Snapshot().SaveSnapShot(3));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "T107");
    EXPECT_EQ(slot(3), "");
}

TEST_F(SnapshotTest, ASnapshotIsStoredOnlyWhenItReadsBackWhole)
{
    // Addresses of 1,118 characters: eight browsers fit into what the settings
    // file gives back, ten do not.
    const auto longAddress = [](int i) {
        return "http://p" + std::to_string(i) + ".example/" + std::string(1100, 'a');
    };
    for (int i = 0; i < 8; ++i)
        browserAt(longAddress(i), {i, i, 100 + i, 100 + i});
    startOn();
    const std::vector<Opened> eight = opened();
    ASSERT_TRUE(engine.Snapshot().SaveSnapShot(1));
    EXPECT_EQ(slot(1), engine.Snapshot().GetSnapshot()) << "read back whole";

    for (int i = 8; i < 10; ++i)
        browserAt(longAddress(i), {i, i, 100 + i, 100 + i});
    driver.pump();
    ASSERT_GT(engine.Snapshot().GetSnapshot().size(), Snapshots::kMostStored);
    DialogScript script;
    EXPECT_FALSE(engine.Snapshot().SaveSnapShot(1));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "T195");

    // The slot still holds the eight, and reopens them whole.
    for (const BrowserPtr& b : driver.browserWindows())
        driver.close(b);
    engine.Snapshot().ShowSnapshot(1);
    driver.pump();
    EXPECT_EQ(opened(), eight);
}

TEST_F(SnapshotTest, ASnapshotThatCannotBeWrittenIsNoSuccess)
{
    browserAt("http://a.example/", {10, 20, 410, 320});
    startOn();
    // A folder where the settings file should be: no write can replace it.
    std::filesystem::remove(folder.path() / "pel.ini");
    std::filesystem::create_directory(folder.path() / "pel.ini");
    DialogScript script;
    EXPECT_FALSE(engine.Snapshot().SaveSnapShot(2));
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "T196");
    EXPECT_EQ(frm.snapshotButtons[1].colour, Snapshots::kEmptyColour);
}

TEST_F(SnapshotTest, ClearingTheFifthSlotKeepsItsOldTooltip)
{
    setSlot(5, "0|0|10|10|0|1|http://old.example/|");
    start();
    EXPECT_EQ(frm.snapshotButtons[4].colour, Snapshots::kUsedColour) << "the engine's start colours the slots";
    EXPECT_TRUE(engine.Snapshot().ClearSnapShot(4));
    EXPECT_EQ(slot(5), "");
    EXPECT_EQ(frm.snapshotButtons[4].colour, Snapshots::kEmptyColour);
    EXPECT_EQ(frm.snapshotButtons[4].tooltip, "1. http://old.example/. ");
}

TEST_F(SnapshotTest, SlotsThatCannotBeReadOpenWhatTheyCan)
{
    struct Row {
        const char* text;
        std::vector<std::string> urls;
    };
    const Row rows[] = {
        {"0|0|10|10|0|1|http://a/|0|0|10|10|0|1|http://b/", {"http://a/", "http://b/"}}, // no final "|"
        {"abc|0|10|10|0|1|http://a/|0|0|10|10|0|1|http://b/|", {}},
        {"0|0|10|10|0|1|http://a/|0|0|10|", {"http://a/"}}, // a short group ends it
        {"", {}},
    };
    driver.addPage("http://a/", "<html></html>");
    driver.addPage("http://b/", "<html></html>");
    start();
    for (const Row& row : rows) {
        for (const BrowserPtr& b : driver.browserWindows())
            driver.close(b);
        setSlot(1, row.text);
        engine.Snapshot().ShowSnapshot(1);
        driver.pump();
        std::vector<std::string> urls;
        for (const Opened& o : opened())
            urls.push_back(o.url);
        EXPECT_EQ(urls, row.urls) << row.text;
        EXPECT_TRUE(frm.enabled) << row.text;
    }
}

TEST_F(SnapshotTest, TooltipsShortenLongAddresses)
{
    const std::string fifty(50, 'x');
    EXPECT_EQ(Snapshots::ShortenText(fifty), std::string(40, 'x') + "...");
    EXPECT_EQ(Snapshots::ShortenText(std::string(40, 'x')), std::string(40, 'x'));
    EXPECT_EQ(Snapshots::ShortenText(std::string(39, 'x') + "\xC3\xA9\xC3\xA9"), std::string(39, 'x') + "\xC3\xA9...")
        << "characters, not bytes";
    EXPECT_EQ(Snapshots::SnapshotTooltip("0|0|1|1|0|1|" + fifty + "|"), "1. " + std::string(40, 'x') + "..." + ". ");
}

} // namespace
