#include "EngineFixture.h"
#include "platform/browser/sim/SimBrowser.h"
#include "platform/desktop/Desktop.h"
#include "platform/process/linux/LinuxProcessControl.h"
#include "testing/CaseName.h"

#include <memory>
#include <optional>

using namespace pel::engine;
using namespace pel::engine::test;
using pel::platform::BrowserPtr;
using pel::platform::desktop;
using pel::platform::Key;
using pel::platform::ProcessId;
using pel::platform::WindowHandle;
using pel::platform::sim::simDesktop;
using pel::platform::sim::WindowSpec;

namespace {

class WindowOps : public EngineFixture {
protected:
    void SetUp() override { start("-nomouse"); }
    // A browser frame window of a process of its own (of `user` when given).
    WindowHandle frame(std::optional<std::uint32_t> user = {})
    {
        WindowSpec spec;
        spec.className = "IEFrame";
        spec.title = "page";
        spec.process = simDesktop().createProcess("browser", user);
        return driver.createWindow(spec);
    }
    int openFrames() const
    {
        int n = 0;
        for (WindowHandle w : desktop().topLevelWindows())
            n += desktop().className(w) == "IEFrame";
        return n;
    }
};

// --- ending processes ------------------------------------------------------------

TEST_F(WindowOps, KillProcessEndsOnlyAProcessOfTheProgramsOwnUser)
{
    const WindowHandle own = frame();
    const ProcessId ownProcess = desktop().owner(own).process;
    const WindowHandle foreign = frame(desktop().currentUser() + 1);

    EXPECT_FALSE(utils().KillProcess(foreign, 0));
    EXPECT_TRUE(desktop().isWindow(foreign));
    EXPECT_TRUE(utils().KillProcess(own, 0));
    EXPECT_FALSE(desktop().isWindow(own));
    EXPECT_FALSE(desktop().processExists(ownProcess));
    // No window, no process; the program never ends itself.
    EXPECT_FALSE(utils().KillProcess(own, 0));
    EXPECT_FALSE(utils().KillProcess(0, 0));
    QWidget own_window;
    EXPECT_FALSE(utils().KillProcess(desktop().handleOf(&own_window), 0));
}

// The running program ends the machine's processes; the windows of the
// simulated desktop belong to made-up processes whose ids no process of the
// machine can have, so none of the machine's is ever hit in their place.
TEST_F(WindowOps, WithTheMachinesProcessesInUseASimulatedProcessIsLeftAlone)
{
    const WindowHandle window = frame();
    const ProcessId process = desktop().owner(window).process;
    ASSERT_GT(process, 4194304u) << "above every id that Linux gives a process";
    auto simulation = pel::platform::installProcessControl(std::make_unique<pel::platform::LinuxProcessControl>());
    const bool ended = utils().KillProcess(window, 0);
    pel::platform::installProcessControl(std::move(simulation));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(desktop().isWindow(window));
    EXPECT_TRUE(desktop().processExists(process));
}

TEST_F(WindowOps, PanicWithCtrlEndsAtMostFiveHundredBrowserProcesses)
{
    for (int i = 0; i < 600; ++i)
        frame();
    driver.holdKey(Key::Control, true);
    utils().TerminateAllWins();
    driver.holdKey(Key::Control, false);
    EXPECT_EQ(openFrames(), 100);
    EXPECT_TRUE(frm.enabled);
}

TEST_F(WindowOps, PanicWithShiftPassesOverABrowserItCannotEnd)
{
    frame();
    const WindowHandle foreign = frame(desktop().currentUser() + 1);
    frame();
    driver.holdKey(Key::Shift, true);
    utils().TerminateAllWins();
    driver.holdKey(Key::Shift, false);
    EXPECT_EQ(openFrames(), 1);
    EXPECT_TRUE(desktop().isWindow(foreign));
}

// Records whether the main window was enabled when the browser quit.
class QuitWatch : public pel::platform::BrowserEventSink {
public:
    explicit QuitWatch(const FakeMainWindow& frm)
        : frm_(frm)
    {
    }
    void onQuit() override { enabledAtQuit = frm_.enabled; }
    std::optional<bool> enabledAtQuit;

private:
    const FakeMainWindow& frm_;
};

TEST_F(WindowOps, PanicWithoutKeysQuitsTheWrappedBrowsersOnly)
{
    engine.EngineState(false);
    const BrowserPtr starting = driver.openBlankBrowser(); // not wrapped: it has no page yet
    const BrowserPtr a = driver.openBrowser("about:blank");
    const BrowserPtr b = driver.openBrowser("about:blank");
    engine.EngineState(true);
    ASSERT_EQ(utils().IECollection().size(), 2u);
    QuitWatch watch(frm);
    auto subscription = a->advise(watch);

    utils().TerminateAllWins();
    driver.pump();
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(b->isAlive());
    EXPECT_TRUE(starting->isAlive());
    EXPECT_EQ(watch.enabledAtQuit, false);
    EXPECT_TRUE(frm.enabled);
    EXPECT_TRUE(utils().IECollection().empty());
    EXPECT_EQ(frm.wrappedCount, "0");
}

TEST_F(WindowOps, AfterAPanicTheBrowsersLeftOpenAreWrappedAfresh)
{
    const BrowserPtr a = driver.openBrowser("about:blank");
    // A browser of another user: its process is not the program's to end.
    const BrowserPtr foreign = pel::platform::sim::SimBrowser::createWindow(
        simDesktop().createProcess("browser", desktop().currentUser() + 1), true, true);
    engine.EngineState(true);
    driver.navigate(foreign, "about:blank");
    ASSERT_EQ(utils().IECollection().size(), 2u);
    driver.holdKey(Key::Control, true);
    utils().TerminateAllWins();
    driver.holdKey(Key::Control, false);
    driver.pump();
    EXPECT_FALSE(a->isAlive());
    EXPECT_TRUE(foreign->isAlive());
    ASSERT_EQ(utils().IECollection().size(), 1u);
    EXPECT_EQ(utils().IECollection()[0]->mlHwnd, foreign->hwnd());
    EXPECT_EQ(frm.wrappedCount, "1");
}

// --- browsers and windows -------------------------------------------------------

TEST_F(WindowOps, SurfOpensAListedShownBrowserOnTheAddressAsGiven)
{
    driver.addPage("http://shop.example/a;b&c=d", "<p>shop</p>");
    utils().Surf("http://shop.example/a;b&c=d");
    driver.pump();
    const std::vector<BrowserPtr> open = driver.browserWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0]->visible());
    EXPECT_TRUE(open[0]->registerAsBrowser());
    EXPECT_EQ(open[0]->locationUrl(), "http://shop.example/a;b&c=d");
}

TEST_F(WindowOps, MakeTopMostObeysForceTopMostAndMakeNormalAlwaysActs)
{
    WindowSpec spec;
    spec.className = "Notepad";
    spec.title = "notes";
    const WindowHandle w = driver.createWindow(spec);
    utils().ForceTopMost(true);
    utils().MakeTopMost(w);
    EXPECT_FALSE(desktop().isTopmost(w));
    utils().ForceTopMost(false);
    utils().MakeTopMost(w);
    EXPECT_TRUE(desktop().isTopmost(w));
    utils().ForceTopMost(true);
    utils().MakeNormal(w);
    EXPECT_FALSE(desktop().isTopmost(w));
}

TEST_F(WindowOps, SetFocusByHwndBringsTheWindowToTheTop)
{
    WindowSpec spec;
    spec.className = "Notepad";
    spec.title = "first";
    const WindowHandle first = driver.createWindow(spec);
    spec.title = "second";
    driver.createWindow(spec);
    utils().SetFocusByHwnd(first);
    EXPECT_EQ(desktop().findWindow(std::string("Notepad"), std::nullopt), first);
}

struct VersionCase {
    std::string name;
    pel::platform::BrowserVersion version;
    std::string text;
};

class ExplorerVersion : public WindowOps, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ExplorerVersion, IsWrittenAsThreeDecimalNumbers)
{
    driver.setBrowserVersion(GetParam().version);
    EXPECT_EQ(utils().GetExplorerVersionString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, ExplorerVersion,
                         ::testing::Values(VersionCase{"known", {6, 0, 2900}, "6.0.2900"},
                                           VersionCase{"unknown", {0, 0, 0}, "0.0.0"}),
                         pel::test::NamedCase{});

// --- cursor and display -----------------------------------------------------------

struct CursorCase {
    std::string name;
    pel::platform::Point cursor; // pixels
    bool overForm;
    bool overControl;
};

// The form spans twips 1500..4500 across and 3000..6000 down, i.e. pixels
// 100..300 and 200..400, all bounds excluded; the control lies 10 pixels in
// from the form's left and top (container 5 + control 5) and is 30 pixels
// square.
class CursorOver : public WindowOps, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorOver, TheCursorCountsOnlyStrictlyInside)
{
    const TwipsRect form{1500, 3000, 3000, 3000};
    const TwipsRect container{75, 75, 1500, 1500};
    const TwipsRect control{75, 75, 450, 450};
    desktop().setCursorPosition(GetParam().cursor);
    EXPECT_EQ(utils().IsMouseOverForm(form), GetParam().overForm);
    EXPECT_EQ(utils().IsMouseOverControl(control, container, form), GetParam().overControl);
}

INSTANTIATE_TEST_SUITE_P(Table, CursorOver,
                         ::testing::Values(CursorCase{"outside", {50, 50}, false, false},
                                           CursorCase{"left edge", {100, 250}, false, false},
                                           CursorCase{"just inside", {101, 201}, true, false},
                                           CursorCase{"on the control", {120, 220}, true, true},
                                           CursorCase{"control edge", {110, 220}, true, false},
                                           CursorCase{"far edge", {300, 250}, false, false}),
                         pel::test::NamedCase{});

TEST_F(WindowOps, GetMousePositionGivesTheCursorInPixels)
{
    desktop().setCursorPosition({321, 123});
    std::int32_t x = 0;
    std::int32_t y = 0;
    utils().GetMousePosition(x, y);
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 123);
}

struct DepthCase {
    std::string name;
    std::optional<pel::platform::DisplayDepth> depth;
    std::int32_t colours;
};

class Colours : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Colours, FollowThePlanesAndBitsPerPixel)
{
    EXPECT_EQ(clsWndUtils::ColoursOf(GetParam().depth), GetParam().colours);
}

INSTANTIATE_TEST_SUITE_P(Table, Colours,
                         ::testing::Values(DepthCase{"4 bits", {{1, 4}}, 16}, DepthCase{"8 bits", {{1, 8}}, 256},
                                           DepthCase{"15 bits", {{1, 15}}, 0}, DepthCase{"16 bits", {{1, 16}}, 65536},
                                           DepthCase{"24 bits", {{1, 24}}, 16700000},
                                           DepthCase{"32 bits", {{1, 32}}, 16700000},
                                           DepthCase{"4 planes", {{4, 1}}, 65536}, DepthCase{"3 planes", {{3, 8}}, 0},
                                           DepthCase{"no display", std::nullopt, 0}),
                         pel::test::NamedCase{});

// --- sounds and connection -------------------------------------------------------

struct SoundCase {
    std::string name;
    std::string speaker;
    std::string type;
    bool waveDevice;
    std::string file; // handed to PlayDefinedSound
    std::vector<pel::platform::sim::SoundRecord> heard;
};

using Kind = pel::platform::sim::SoundRecord::Kind;

class DefinedSound : public EngineFixture, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(DefinedSound, FollowsTheSoundSettings)
{
    writeSetting("SpeakerSound", GetParam().speaker);
    writeSetting("SoundType", GetParam().type);
    writeSetting("SoundFile", "/sounds/kill.wav");
    start("-nomouse");
    driver.setWaveDevice(GetParam().waveDevice);
    driver.clearSounds();
    utils().PlayDefinedSound(GetParam().file);
    EXPECT_EQ(driver.sounds(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefinedSound,
    ::testing::Values(SoundCase{"speaker off", "False", "True", true, "", {}},
                      SoundCase{"speaker off wave", "False", "False", true, "", {}},
                      SoundCase{"tone", "True", "True", false, "", {{Kind::Tone, 2000, 25, ""}}},
                      SoundCase{"wave setting", "True", "False", true, "", {{Kind::Wave, 0, 0, "/sounds/kill.wav"}}},
                      SoundCase{"wave given", "True", "False", true, "/t.wav", {{Kind::Wave, 0, 0, "/t.wav"}}},
                      SoundCase{"no wave device", "True", "False", false, "", {}}),
    pel::test::NamedCase{});

TEST_F(WindowOps, IsWebConnectedOfflineOnlyWhenTheConnectionIsNotIgnored)
{
    driver.setOnline(false);
    EXPECT_TRUE(utils().IsWebConnected()); // IgnoreWebConnection is True by default
    engine.Settings().IgnoreWebConnection = false;
    EXPECT_FALSE(utils().IsWebConnected());
    driver.setOnline(true);
    EXPECT_TRUE(utils().IsWebConnected());
}

} // namespace
