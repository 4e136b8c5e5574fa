// The main window's commands, timers and windows against the engine on the
// simulated desktop: engine buttons and menus (mouse and keyboard), the counter
// reset with its question, the snapshot modes, the closed pop-ups list, the
// site-info box, the tool launches, the tray menu and the timers' ticks.
#include "app/SnapshotModes.h"
#include "app/TerminatedList.h"
#include "app/ToolLauncher.h"
#include "app/TrayLeds.h"
#include "app/WindowListLines.h"
#include "app/frmLogMemo.h"
#include "app/frmMain.h"
#include "app/frmTerminatedPopups.h"
#include "app/frmTrayMenu.h"
#include "common/settings/InstallSettings.h"
#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/Ledlight.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "engine/EngineTray.h"
#include "engine/Snapshots.h"
#include "engine/clsMain.h"
#include "engine/tests/SettingsFile.h"
#include "engine/tests/SiteManagerDouble.h"
#include "engine/tests/WasherDouble.h"
#include "platform/desktop/Desktop.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/SimDriver.h"
#include "platform/testdriver/TrayDriver.h"
#include "platform/ui/MessageBox.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <fstream>

using namespace pel;
using app::frmMain;
using platform::DialogScript;
using platform::sim::Driver;

namespace {

// Stands in for the engine's text lookup: text(40) gives "T40", so a test can tell by its number
// which message was used, without knowing its wording.
std::string text(int n)
{
    return "T" + std::to_string(n);
}

// Sends the press and the release straight to the widget, so it needs no focus and the effects of
// both handlers are done on return. The target has to survive the press, because the release goes
// to the same pointer.
void pressKey(QWidget* target, int key, const QString& keyText = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, keyText);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}

class MainWindowTest : public ::testing::Test {
protected:
    // Leaves the form unloaded on purpose: a test can still write settings, open browsers or
    // register a site manager before it calls start().
    void SetUp() override
    {
        registerWasherDouble();
        driver.addPage("http://ads.example/pop", "<title>Pop</title>");
        driver.addPage("http://blocked.example/", "<title>Blocked</title>");
    }
    // Loads the form and demands that the engine is on afterwards, which is the state the tests
    // build on. The ASSERT leaves only this helper, not the calling test. The end handler is set
    // before Form_Load so that no program end goes uncounted.
    void start()
    {
        frm.setProgramEnd([this] { ++programEnds; });
        frm.Form_Load();
        driver.pump();
        ASSERT_TRUE(engine.EngineState());
    }
    // Reads a setting from the test's settings file, "" when the key is absent, so a check sees
    // what was stored and not just what a control shows.
    std::string stored(const std::string& key) const { return settings.read(key, ""); }

    // The order of the members matters. The settings file and the engine take the folder's path,
    // and the form takes the engine, so each is built after what it uses. Destruction runs
    // backwards: the form goes before the engine, and the engine before the driver and the folder.
    test::ScopedPlatformRoot machine;
    test::TempDir folder;
    engine::test::SettingsFile settings{folder.path()};
    Driver driver;
    engine::clsMain engine{folder.path(), text};
    frmMain frm{engine};
    // Counts the calls of the form's end handler, so a test can tell "the program goes on" (0)
    // from a single end (1).
    int programEnds = 0;
};

} // namespace

TEST_F(MainWindowTest, EngineCommandsWorkFromButtonsMenusAndKeyboard)
{
    start();
    struct Case {
        const char* name;
        std::function<void()> act;
        bool state;
        // True stands for Natural mode, false for Strict. Switching the engine off does not change
        // it: the rows that end with the engine off still expect the mode set before.
        bool natural;
    };
    // The rows are one running story on the same engine, not independent cases: Start switches off
    // what start() left on, the menu item switches it on again, Strict and Natural change the
    // mode, and the last row switches off. Moving or removing a row changes what the later ones
    // must expect.
    const Case cases[] = {
        {"Start button", [&] { emit frm.cmdStart->Click(); }, false, true},
        {"Started menu item", [&] { frm.mnuStart->trigger(); }, true, true},
        {"Strict button", [&] { emit frm.cmdStrict->Click(); }, true, false},
        {"Natural menu item", [&] { frm.mnuNatural->trigger(); }, true, true},
        {"Space on Strict", [&] { pressKey(frm.cmdStrict, Qt::Key_Space, QStringLiteral(" ")); }, true, false},
        {"Enter on Natural", [&] { pressKey(frm.cmdNatural, Qt::Key_Return, QStringLiteral("\r")); }, true, true},
        {"Enter on Start", [&] { pressKey(frm.cmdStart, Qt::Key_Return, QStringLiteral("\r")); }, false, true},
    };
    // After each step the engine and both menu check marks are compared, so a command given by a
    // button must also move the marks in the menu.
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(engine.EngineState(), c.state) << c.name;
        EXPECT_EQ(engine.EngineMode(), c.natural) << c.name;
        EXPECT_EQ(frm.mnuStart->isChecked(), c.state) << c.name;
        EXPECT_EQ(frm.mnuNatural->isChecked(), c.natural) << c.name;
    }
    // Every engine button has an access key, Panic! included.
    for (controls::ButtonEx* b : {frm.cmdStart, frm.cmdNatural, frm.cmdStrict, frm.cmdPanic})
        EXPECT_FALSE(b->accessKey().isNull()) << b->objectName().toStdString();
}

// Offline the engine cannot switch on: Start, pressed from the keyboard or
// double-clicked, goes on showing it off.
TEST_F(MainWindowTest, StartShowsTheEngineOffWhenItCannotSwitchOn)
{
    // Written before start() so that the value is in place when the form loads.
    ASSERT_TRUE(settings.write("IgnoreWebConnection", "False"));
    start();
    engine.EngineState(false);
    // The connection is cut only now because start() demands an engine that is on, and offline it
    // could not switch on.
    driver.setOnline(false);
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Space", [&] { pressKey(frm.cmdStart, Qt::Key_Space, QStringLiteral(" ")); }},
        {"Enter", [&] { pressKey(frm.cmdStart, Qt::Key_Return, QStringLiteral("\r")); }},
    };
    for (const auto& [name, press] : presses) {
        press();
        EXPECT_FALSE(engine.EngineState()) << name;
        // The value of cmdStart runs against the engine: 1 is the look of an engine that is off, 0
        // that of one that is on.
        EXPECT_EQ(frm.cmdStart->value(), 1) << name << ": the button looks switched on";
    }
}

// A double click on Start is one click: the engine switches once.
TEST_F(MainWindowTest, ADoubleClickOnStartSwitchesTheEngineOnce)
{
    start();
    frm.show();
    const QPoint inside = frm.cmdStart->rect().center();
    // The position is given twice, in the button's own coordinates and in global ones, as a mouse
    // event carries both.
    const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
        QMouseEvent e(type, inside, frm.cmdStart->mapToGlobal(inside), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(frm.cmdStart, &e);
    };
    // This is the sequence Qt delivers for a double click: the second press arrives as
    // MouseButtonDblClick. If both halves counted, the engine would go off and on again and end up
    // on, so finding it off shows a single switch. A release carries no held button, since the
    // released one no longer counts as held.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
        send(type, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    EXPECT_FALSE(engine.EngineState());
    EXPECT_EQ(frm.cmdStart->value(), 1);
}

TEST_F(MainWindowTest, TheCounterIsResetOnlyAfterYes)
{
    start();
    ASSERT_TRUE(settings.write("PopupsKilled", "5"));
    // The display is set separately, because writing the setting directly does not go through the
    // form.
    frm.setCounterText("5");
    {
        // The block ends the first script before the second one is made, so the Yes part has its
        // own answers and its own record of boxes.
        DialogScript script;
        // The answer must be waiting before the click, because the question is asked and answered
        // inside the Click handler.
        script.answerMsgBox(platform::vbNo);
        emit frm.cmdReset->Click();
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0].prompt, "T40");
        EXPECT_EQ(frm.segMain->value(), "5");
        EXPECT_EQ(stored("PopupsKilled"), "5");
    }
    DialogScript script;
    script.answerMsgBox(platform::vbYes);
    emit frm.cmdReset->Click();
    // After Yes the two places differ: the display is emptied, while the file stores "0".
    EXPECT_EQ(frm.segMain->value(), "");
    EXPECT_EQ(stored("PopupsKilled"), "0");
}

TEST_F(MainWindowTest, ASnapshotModeServesOneSlotClickAndShowsInTheButtonColours)
{
    using app::SnapshotModes;
    // The form's own modes are driven through the buttons here. The transitions alone are checked
    // further down on a separate SnapshotModes object.
    emit frm.cmdShot->Click();
    EXPECT_TRUE(frm.snapshotModes().saving());
    EXPECT_EQ(frm.cmdShot->backColor(), SnapshotModes::kModeOn);
    emit frm.cmdClearSnap->Click(); // only clear mode stays on
    EXPECT_FALSE(frm.snapshotModes().saving());
    EXPECT_TRUE(frm.snapshotModes().clearing());
    EXPECT_EQ(frm.cmdShot->backColor(), SnapshotModes::kModeOff);
    EXPECT_EQ(frm.cmdClearSnap->backColor(), SnapshotModes::kModeOn);
    emit frm.cmdM[2]->Click(); // the mode ends with this click
    EXPECT_FALSE(frm.snapshotModes().clearing());
    EXPECT_EQ(frm.cmdClearSnap->backColor(), SnapshotModes::kModeOff);

    // A fresh object starts without a mode, so a slot click means Show.
    SnapshotModes modes;
    EXPECT_EQ(modes.slotClicked(), SnapshotModes::Action::Show);
    modes.toggleSave();
    // Toggling the same mode twice cancels it, and the next slot click is a plain Show again.
    modes.toggleSave(); // off again
    EXPECT_EQ(modes.slotClicked(), SnapshotModes::Action::Show);
    modes.toggleClear();
    EXPECT_EQ(modes.slotClicked(), SnapshotModes::Action::Clear);
    // Clear was used up by the click before, so Save starts from no mode. The first click then
    // returns Save and the second one Show: a mode lasts for one slotClicked().
    modes.toggleSave();
    EXPECT_EQ(modes.slotClicked(), SnapshotModes::Action::Save);
    EXPECT_EQ(modes.slotClicked(), SnapshotModes::Action::Show);
}

TEST_F(MainWindowTest, TheSlotButtonsSaveReopenAndClearTheOpenBrowsers)
{
    driver.addPage("http://a.example/", "<title>A</title>");
    driver.addPage("http://b.example/", "<title>B</title>");
    // Both browsers are open before the form loads, so the engine has to find them by itself and
    // not through an open event.
    driver.openBrowser("http://a.example/");
    driver.openBrowser("http://b.example/");
    start();
    // The addresses are sorted because reopened browsers need not come back in the order in which
    // they were first opened.
    auto addresses = [this] {
        std::vector<std::string> open;
        for (const platform::BrowserPtr& b : driver.browserWindows())
            open.push_back(b->locationUrl());
        std::sort(open.begin(), open.end());
        return open;
    };
    const std::vector<std::string> before = addresses();
    ASSERT_EQ(before.size(), 2u);

    emit frm.cmdShot->Click();
    emit frm.cmdM[3]->Click(); // saves slot 4
    // The slots are numbered from 1 in the settings but from 0 in cmdM: index 3 is stored under
    // the key "4M".
    EXPECT_NE(settings.readSection("Snapshot", "4M"), "");
    EXPECT_EQ(frm.cmdM[3]->backColor(), engine::Snapshots::kUsedColour);
    // A neighbouring slot keeps the empty colour, so saving marked the clicked slot and did not
    // simply recolour the row.
    EXPECT_EQ(frm.cmdM[0]->backColor(), engine::Snapshots::kEmptyColour);

    for (const platform::BrowserPtr& b : driver.browserWindows())
        driver.close(b);
    // The closings have to be finished before the slot is reopened; otherwise the old windows
    // could be mistaken for restored ones.
    driver.pump();
    emit frm.cmdM[3]->Click(); // no mode: reopens slot 4
    driver.pump();
    EXPECT_EQ(addresses(), before);
    // The main window must take input again once the browsers are open.
    EXPECT_TRUE(frm.isEnabled());

    emit frm.cmdClearSnap->Click();
    emit frm.cmdM[3]->Click(); // clears index 3, the same slot
    EXPECT_EQ(settings.readSection("Snapshot", "4M"), "");
    EXPECT_EQ(frm.cmdM[3]->backColor(), engine::Snapshots::kEmptyColour);
}

TEST_F(MainWindowTest, TheSiteManagerGetsTheEngineAsItsHostAndANewSiteRenewsTheAliases)
{
    // Has to come before start(), because the load is what fetches the site manager.
    registerSiteManagerDouble();
    start();
    const com::Ref<com::Dispatch>& siteManager = engine.SiteManager();
    ASSERT_TRUE(siteManager);
    // The window is shown first so that its hiding by the command can be seen.
    frm.show();
    emit frm.cmdShowFillbee->Click();
    EXPECT_FALSE(frm.isVisible());
    // The site editor stores a site and calls its host back.
    siteManager->call("SetStoredSites", com::Variant(std::vector<std::string>{storedSite("http://a/", "a")}));
    // The call goes from the site manager back to its host, the engine, which then reads the
    // stored sites again.
    siteManager->call("UpdateSite");
    // The aliases form one flat list of pairs, the alias followed by its address.
    EXPECT_EQ(engine.Aliases(), (std::vector<std::string>{"a", "http://a/"}));

    siteManager->call("SetStoredSites", com::Variant(std::vector<std::string>{storedSite("http://b/", "b")}));
    // No UpdateSite call this time: the click on cmdAddNew must renew the aliases itself. The
    // expected list no longer holds "a", so the new list replaces the old one and is not added to
    // it.
    emit frm.cmdAddNew->Click();
    EXPECT_EQ(engine.Aliases(), (std::vector<std::string>{"b", "http://b/"}));
}

TEST_F(MainWindowTest, ClosedListShowsEntriesInOrderAndClearEmptiesIt)
{
    frm.AddToTerminatedList("a");
    frm.AddToTerminatedList("");
    frm.AddToTerminatedList("b");
    // Each entry is closed by a zero byte, so the empty entry shows as two zero bytes in a row: a,
    // 0, 0, b, 0 makes five bytes. The length is passed because a std::string built from the plain
    // literal would end at the first zero.
    EXPECT_EQ(frm.msTerminated, std::string("a\0\0b\0", 5));
    app::frmTerminatedPopups list(frm);
    // The rows are a copy taken by Fill(). An entry added later appears only after another Fill(),
    // as at the end of this test.
    list.Fill();
    QListWidget* rows = list.lstTerminated->mcListBox;
    ASSERT_EQ(rows->count(), 3);
    EXPECT_EQ(rows->item(0)->text(), "a");
    EXPECT_EQ(rows->item(1)->text(), "");
    EXPECT_EQ(rows->item(2)->text(), "b");
    emit list.cmdClear->Click();
    EXPECT_EQ(rows->count(), 0);
    // Clear must empty the form's stored string as well as the rows, or the next Fill() would
    // bring the old entries back.
    EXPECT_EQ(frm.msTerminated, "");
    frm.AddToTerminatedList("c");
    list.Fill();
    EXPECT_EQ(rows->count(), 1);
}

TEST_F(MainWindowTest, SurfOpensOnlyWebAddressesInANewBrowserWindow)
{
    start();
    struct Case {
        std::string entry;
        std::string opened; // "" when nothing may open
    };
    const Case cases[] = {
        {"http://ads.example/pop", "http://ads.example/pop"},
        {"T115 http://blocked.example/", "http://blocked.example/"},
        {"T172http://blocked.example/", "http://blocked.example/"},
        {"T150 Some window title", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
    };
    for (const Case& c : cases) {
        // The list is emptied for every case so that row 0 is the entry under test.
        frm.msTerminated.clear();
        frm.AddToTerminatedList(c.entry);
        app::frmTerminatedPopups list(frm);
        list.Fill();
        const std::size_t before = driver.browserWindows().size();
        list.lstTerminated->mcListBox->setCurrentRow(0);
        emit list.cmdSurf->Click();
        driver.pump();
        const auto windows = driver.browserWindows();
        if (c.opened.empty()) {
            EXPECT_EQ(windows.size(), before) << c.entry;
        } else {
            ASSERT_EQ(windows.size(), before + 1) << c.entry;
            // The new window is the last one in the driver's list.
            EXPECT_EQ(windows.back()->locationUrl(), c.opened) << c.entry;
        }
    }
    // Without a selection nothing happens.
    app::frmTerminatedPopups list(frm);
    list.Fill();
    const std::size_t before = driver.browserWindows().size();
    emit list.cmdSurf->Click();
    EXPECT_EQ(driver.browserWindows().size(), before);
    // https counts as a web address too, and the spaces around the entry are cut off.
    EXPECT_EQ(app::TerminatedList::surfAddress(" https://a.example/x ", "T115", "T172"), "https://a.example/x");
}

TEST_F(MainWindowTest, SiteInfoBoxShowsOnlyTheDisplayFields)
{
    // The fields are separated by zero bytes, so the length has to be given. The literal is split
    // before the date because "\0" followed directly by "2024" would be read as the longer octal
    // escape "\020" and then "24".
    const std::string record("Title\0http://site.example/\0"
                             "2024-01-01\0Memo\0PageName\0*.example\0theuser\0thepass\0pw\0alias\0/path/x.pmc",
                             84);
    app::frmLogMemo box(frm);
    // The box takes the fields by position: the first four are title, address, date and memo, the
    // fifth is passed over, and the sixth is the mask.
    box.Fill(record);
    EXPECT_EQ(box.txtName->text(), "Title");
    EXPECT_EQ(box.txtURL->text(), "http://site.example/");
    EXPECT_EQ(box.txtDate->text(), "2024-01-01");
    EXPECT_EQ(box.txtMemo->toPlainText(), "Memo");
    EXPECT_EQ(box.txtExtMask->text(), "*.example");
    // All line edits of the box are searched, not just the named ones, so a field that strayed
    // into another edit would be found as well.
    for (QLineEdit* edit : box.findChildren<QLineEdit*>())
        for (const char* secret : {"theuser", "thepass", "alias", "PageName"})
            EXPECT_FALSE(edit->text().contains(QLatin1String(secret))) << secret;
    // The same box is filled a second time, so the date "2024-01-01" of the first record must be
    // gone: Fill() has to empty the fields that a short record does not supply. "Short", its zero
    // byte and the 17 characters of the address make 23.
    box.Fill(std::string("Short\0http://x.example/", 23)); // fewer fields: the rest stays empty
    EXPECT_EQ(box.txtName->text(), "Short");
    EXPECT_EQ(box.txtDate->text(), "");
    EXPECT_EQ(box.txtExtMask->text(), "");
}

TEST_F(MainWindowTest, HostsEditorStartsWithOneArgumentAndAFailureIsReported)
{
    app::ToolLauncher tools(folder.path());
    std::filesystem::path program;
    std::vector<std::string> arguments;
    // The starter records the call and reports success without starting a process.
    tools.setProcessStarter([&](const std::filesystem::path& p, const std::vector<std::string>& a) -> Result<void> {
        program = p;
        arguments = a;
        return {};
    });
    // The recording starter never fails, so this failure has to come from the launcher's own look
    // for the program in its folder.
    EXPECT_FALSE(tools.startHostsEditor("[US] English").ok()) << "no program beside pelmain";
    std::ofstream(folder.path() / "pelhosts") << "#!/bin/sh\n";
    ASSERT_TRUE(tools.startHostsEditor("[FI] Suomi kieli").ok());
    EXPECT_EQ(program, folder.path() / "pelhosts");
    // The access code, an "@" and the language go over as a single argument. The language contains
    // spaces and must not be split at them.
    EXPECT_EQ(arguments, std::vector<std::string>{common::HostsAccessCode() + "@[FI] Suomi kieli"});

    // From the menu: the window hides, the failure is told, the program goes on.
    start();
    frm.show();
    std::filesystem::remove(folder.path() / "pelhosts");
    // Made after start(), because a load without a site manager shows a message of its own, which
    // would otherwise be counted here.
    DialogScript script;
    frm.MnuHost_Click();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_NE(script.messageBoxes()[0].prompt.find("host manager"), std::string::npos);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(MainWindowTest, MissingPlugInsLeaveTheirCommandsWithoutEffect)
{
    start();
    app::ToolLauncher tools(folder.path());
    // No plug-in has been registered, so both calls must answer false instead of failing in a
    // harder way.
    EXPECT_FALSE(tools.showFolderViewer(33, {}));
    EXPECT_FALSE(tools.releaseMemory());
    frm.show();
    frm.mnucookies->trigger(); // hides the window, nothing else
    EXPECT_FALSE(frm.isVisible());
    EXPECT_TRUE(engine.EngineState());
}

TEST_F(MainWindowTest, TheWatchdogTickClosesARuleWindowAndListsItOnlyWhileTheEngineIsOn)
{
    start();
    // A window rule is the title and the class name joined by the byte 1, here "Ad" and
    // "AdWindow".
    ASSERT_TRUE(engine.Rules().Assign({{engine::rule_type::Window, "Ad\1AdWindow"}}).ok());
    platform::sim::WindowSpec spec;
    spec.className = "AdWindow";
    spec.title = "Ad";
    const platform::WindowHandle ad = driver.createWindow(spec);
    // The expected entry is "T150 Ad" and its closing zero byte. The zero is appended as a
    // one-character string because a literal "\0" would add nothing.
    const std::string listed = text(150) + " Ad" + std::string(1, '\0');

    engine.EngineState(false);
    // The tick is called directly, so the test does not depend on the timer's interval.
    frm.tmrWatchDog_Timer();
    EXPECT_TRUE(platform::desktop().isWindow(ad)) << "the engine is off";
    EXPECT_EQ(frm.msTerminated, "");

    engine.EngineState(true);
    engine.Settings().SpeakerSound = true;
    engine.Settings().SoundType = true; // the signal tone
    // Forgets earlier sounds, so the one counted below belongs to this tick.
    driver.clearSounds();
    frm.tmrWatchDog_Timer();
    // Lets the closing of the window run through before the desktop is asked about it.
    driver.pump();
    EXPECT_FALSE(platform::desktop().isWindow(ad));
    EXPECT_EQ(frm.msTerminated, listed);
    EXPECT_EQ(driver.sounds().size(), 1u);

    driver.clearSounds();
    // A second tick finds no matching window, so the list must not get a second entry and no tone
    // may sound.
    frm.tmrWatchDog_Timer(); // nothing left to close
    EXPECT_EQ(frm.msTerminated, listed);
    EXPECT_TRUE(driver.sounds().empty());
}

TEST_F(MainWindowTest, GetWinsListsTheDesktopsWindowsInTheLog)
{
    start();
    platform::sim::WindowSpec spec;
    spec.className = "Calc";
    spec.title = " Calculator ";
    const platform::WindowHandle calc = driver.createWindow(spec);
    // This line must be gone afterwards: the command replaces the log's content and does not add
    // to it.
    frm.queueAdd("old line");
    emit frm.cmdGetWins->Click();
    std::vector<std::string> lines;
    for (int i = 0; i < frm.lstQueue->mcListBox->count(); ++i)
        lines.push_back(frm.lstQueue->mcListBox->item(i)->text().toStdString());
    // A line is the class, the title and the window handle, joined by " : ". The spaces around "
    // Calculator " are cut off.
    EXPECT_EQ(lines, std::vector<std::string>{"Calc : Calculator : " + std::to_string(calc)});

    struct Case {
        std::string list;
        std::vector<std::string> lines;
    };
    // The list is a run of fields separated by the byte 1, three to a window. In the last row
    // three blank fields are trimmed to nothing and still make a line, which then holds just the
    // two separators. Some literals are split because "\1" followed by the digit 1 would be read
    // as the single escape "\11".
    const Case cases[] = {
        {"", {}},
        {"A\1 t \1"
         "1\1B\1u\1"
         "2",
         {"A : t : 1", "B : u : 2"}},
        {"A\1t\1"
         "1\1B\1u",
         {"A : t : 1"}}, // an incomplete group adds nothing
        {" \1 \1 ", {" :  : "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::windowListLines(c.list), c.lines) << c.list;
}

TEST_F(MainWindowTest, TimerTicks)
{
    start();
    // Started by hand so that the tick can be seen to stop it: the icon timer fires once and ends.
    frm.tmrIcon.start();
    engine.EngineState(false);
    frm.tmrIcon_Timer();
    EXPECT_EQ(frm.iconResource(), 101); // whatever the engine state
    EXPECT_FALSE(frm.tmrIcon.isActive());
    engine.EngineState(true);

    // Set to false first, so that the true found after the tick must come from the tick.
    engine.PreventWin(false);
    frm.tmrMouseHook.start();
    frm.tmrMouseHook_Timer();
    EXPECT_TRUE(engine.PreventWin());
    EXPECT_FALSE(frm.tmrMouseHook.isActive());
    EXPECT_EQ(frm.pnlMouse->backColor(), 0xFFFFFFu);

    // Floating ads left alone: the tick changes nothing and the timer runs on.
    engine.Settings().FloatingAds = true;
    // The argument is the number of ticks to count down, and the counter starts at 2.
    frm.startFloatingAdsTimer(2);
    frm.tmrFloatingads_Timer();
    EXPECT_EQ(frm.mnADSCounter, 2);
    EXPECT_TRUE(frm.tmrFloatingads.isActive());
    // Removed: each tick counts down; the last one stops the timer.
    engine.Settings().FloatingAds = false;
    // The counter goes from 2 to 1 and the timer runs on; the next tick uses up the last count and
    // stops it.
    frm.tmrFloatingads_Timer();
    EXPECT_EQ(frm.mnADSCounter, 1);
    EXPECT_TRUE(frm.tmrFloatingads.isActive());
    frm.tmrFloatingads_Timer();
    EXPECT_FALSE(frm.tmrFloatingads.isActive());
    // Ctrl or Shift held as the last download began: the end of the countdown
    // forgets it.
    engine.mbKeyPressed = true;
    // With a count of 1, a single tick is the whole countdown. FloatingAds is still false from
    // above, which the tick needs in order to count at all.
    frm.startFloatingAdsTimer(1);
    frm.tmrFloatingads_Timer();
    EXPECT_FALSE(frm.tmrFloatingads.isActive());
    EXPECT_FALSE(engine.mbKeyPressed);

    EXPECT_EQ(frm.tmrWatchDog.interval(), engine.Settings().WatchDogInterval);
    // The quit tick calls the end handler set in start(), so the program end is counted and the
    // test process itself goes on.
    frm.tmrQuit_Timer();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(MainWindowTest, TheStartPageGuardTickPutsThePageBackOnlyWhileTheEngineIsOnAndLocked)
{
    struct Case {
        bool engineOn;
        bool lock;
        bool putBack;
    };
    // The page is put back only in the row where both conditions hold; in the other two rows one
    // of them is absent.
    const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    start();
    engine.Settings().HomePage = "http://home.example/";
    for (const Case& c : cases) {
        engine.EngineState(c.engineOn);
        engine.Settings().Lock = c.lock;
        // The foreign page is set after the engine state and the lock, so nothing but the tick
        // that follows can put the old page back.
        engine.SetHomePage("http://other.example/");
        frm.tmrSetFocus_Timer();
        EXPECT_EQ(engine.GetHomePage(), c.putBack ? "http://home.example/" : "http://other.example/")
            << c.engineOn << " " << c.lock;
    }
}

TEST_F(MainWindowTest, MinimizingHidesTheWindowOnlyWhenATrayIconCanBringItBack)
{
    struct Case {
        bool trayHidden; // the setting Tray
        bool desktopHasTray;
        bool windowHidden;
    };
    // In the first row the desktop has a tray but the setting hides the icon; in the second the
    // icon is wanted but the desktop has no tray. In both, a hidden window could not be brought
    // back, so it stays. Only the third row offers an icon to click.
    const Case cases[] = {
        {true, true, false},
        {false, false, false},
        {false, true, true},
    };
    settings.write("FirstTime", "False"); // no modal first-run window is open over it
    start();
    for (const Case& c : cases) {
        // Set before the icon is created, so that CreateTrayIcon() already meets the desktop of
        // this case.
        platform::sim::simNotificationArea().setReachable(c.desktopHasTray);
        engine.Settings().Tray = c.trayHidden;
        if (c.trayHidden)
            engine.DestroyTrayIcon();
        else
            engine.CreateTrayIcon();
        // Every case begins with a visible window, whatever the one before did to it.
        frm.showMain();
        frm.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_EQ(frm.isVisible(), !c.windowHidden) << c.trayHidden << " " << c.desktopHasTray;
        frm.setWindowState(Qt::WindowNoState);
    }
    // The notification area is reached through a free function and is no member of the fixture, so
    // it is put back for whatever runs next.
    platform::sim::simNotificationArea().setReachable(true);
}

// A window manager that minimizes a modal dialog minimizes the main window
// under it too (openbox does): the main window stays, to come back with it.
TEST_F(MainWindowTest, MinimizedWithAModalDialogTheWindowStays)
{
    settings.write("FirstTime", "False");
    start();
    // These are the settings under which minimizing does hide the window in the test above, so the
    // dialog is what makes the difference here.
    engine.Settings().Tray = false;
    engine.CreateTrayIcon();
    frm.showMain();
    // A local object with a parent: it is destroyed at the end of the test, before the form, and
    // so leaves the parent's list of children in time.
    QDialog rules(&frm);
    rules.setWindowModality(Qt::ApplicationModal);
    rules.show();
    // Without an active modal dialog the check below would be testing the ordinary minimizing.
    ASSERT_EQ(QApplication::activeModalWidget(), &rules);
    frm.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frm.isVisible());
    rules.hide();
    frm.setWindowState(Qt::WindowNoState);
}

TEST_F(MainWindowTest, BrowserButtonsFollowTheSelection)
{
    start();
    frm.clearActiveList();
    // 11 is a made-up handle. The buttons follow the chosen line, whether or not a browser stands
    // behind it.
    frm.addActiveItem("http://a.example/", 11);
    frm.lstActive->mcListBox->setCurrentRow(0);
    // The signal is emitted by hand because choosing a row from code is not a click.
    emit frm.lstActive->Click();
    for (controls::HoverControl* b : {frm.cmdFillNow, frm.cmdActiveAdd, frm.cmdKill})
        EXPECT_TRUE(b->enabled()) << b->objectName().toStdString();
    frm.lstActive->mcListBox->setCurrentRow(-1);
    emit frm.lstActive->Click();
    for (controls::HoverControl* b : {frm.cmdFillNow, frm.cmdActiveAdd, frm.cmdKill}) {
        EXPECT_FALSE(b->enabled()) << b->objectName().toStdString();
        // A disabled button must also look disabled: its text turns to the colour 0xFFFFFF.
        EXPECT_EQ(b->foreColor(), 0xFFFFFFu);
    }
}

TEST_F(MainWindowTest, CloseBrowserActsOnlyOnABrowserThatIsStillWrapped)
{
    driver.addPage("http://a.example/", "<title>A</title>");
    start();
    // Chooses the line by the window handle kept in its UserRole data, not by its position. It
    // answers false when no line carries the handle, so the ASSERT on it stops a test that would
    // go on with the wrong line.
    auto select = [this](platform::WindowHandle hwnd) {
        QListWidget* list = frm.lstActive->mcListBox;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == hwnd)
                list->setCurrentRow(i);
        return list->currentItem() && list->currentItem()->data(Qt::UserRole).toLongLong() == hwnd;
    };
    auto listed = [this](platform::WindowHandle hwnd) {
        QListWidget* list = frm.lstActive->mcListBox;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == hwnd)
                return true;
        return false;
    };

    // An entry whose window is no wrapped browser (the list is older than
    // the desktop): nothing is closed.
    platform::sim::WindowSpec spec;
    spec.className = "Notepad";
    spec.title = "notes";
    const platform::WindowHandle other = driver.createWindow(spec);
    frm.addActiveItem("http://gone.example/", other);
    ASSERT_TRUE(select(other));
    // The command is tried without a key and then with Ctrl, since the two take different ways of
    // closing; the foreign window must outlive both.
    emit frm.cmdKill->Click();
    driver.holdKey(platform::Key::Control, true);
    emit frm.cmdKill->Click();
    // The key has to be let go again, or the plain close tested next would count as one with Ctrl.
    driver.holdKey(platform::Key::Control, false);
    driver.pump();
    EXPECT_TRUE(platform::desktop().isWindow(other));

    // Without keys the browser is asked to close.
    const platform::WindowHandle a = driver.openBrowser("http://a.example/")->hwnd();
    driver.pump();
    // Renews the list so that the new browser has a line to choose.
    engine.ListActiveIEs();
    ASSERT_TRUE(select(a));
    emit frm.cmdKill->Click();
    driver.pump();
    EXPECT_FALSE(platform::desktop().isWindow(a));

    // With Ctrl (or Shift) its process ends and the list is renewed at once.
    const platform::WindowHandle b = driver.openBrowser("http://a.example/")->hwnd();
    driver.pump();
    engine.ListActiveIEs();
    ASSERT_TRUE(select(b));
    // The process is noted before the click, because afterwards there is no window left to ask for
    // its owner.
    const platform::ProcessId process = platform::desktop().owner(b).process;
    driver.holdKey(platform::Key::Shift, true);
    emit frm.cmdKill->Click();
    driver.holdKey(platform::Key::Shift, false);
    // There is no pump in between: the process must have ended and the list been renewed by the
    // time the click returns.
    EXPECT_FALSE(platform::desktop().processExists(process));
    EXPECT_FALSE(listed(b));
}

TEST_F(MainWindowTest, PanicClosesEveryWrappedBrowserFromTheButtonAndTheTrayMenu)
{
    driver.addPage("http://a.example/", "<title>A</title>");
    start();
    for (int item : {-1, 5}) { // the button, then tray menu item 5
        // Two browsers are open in each round, so a command that closed just one of them would be
        // noticed.
        driver.openBrowser("http://a.example/");
        driver.openBrowser("http://a.example/");
        driver.pump();
        ASSERT_EQ(driver.browserWindows().size(), 2u);
        if (item < 0) {
            emit frm.cmdPanic->Click();
        } else {
            // Releasing the right button on the tray icon is what creates the menu; until then
            // there is no trayMenu() to use.
            engine.Tray().moTray_MouseUp(platform::tray_button::Right);
            ASSERT_NE(frm.trayMenu(), nullptr);
            frm.trayMenu()->lblSel_Click(item);
        }
        driver.pump();
        EXPECT_TRUE(driver.browserWindows().empty()) << item;
        EXPECT_EQ(frm.lstActive->mcListBox->count(), 0) << item;
        // The main window must not stay disabled after the command.
        EXPECT_TRUE(frm.isEnabled());
    }
}

TEST_F(MainWindowTest, TheHelpMenuOpensTheMakersPagesInANewBrowserWindow)
{
    driver.addPage(engine::clsMain::kSupportSite, "<title>Support</title>");
    driver.addPage(engine::clsMain::kHomeSite, "<title>Home</title>");
    start();
    struct Case {
        QAction* item;
        std::string address;
    };
    const Case cases[] = {{frm.mnuAbout, engine::clsMain::kSupportSite}, {frm.mnuCheck, engine::clsMain::kHomeSite}};
    for (const Case& c : cases) {
        // Browsers from the earlier round are still open, so the count is taken anew and the check
        // is for exactly one more.
        const std::size_t before = driver.browserWindows().size();
        c.item->trigger();
        driver.pump();
        const auto windows = driver.browserWindows();
        ASSERT_EQ(windows.size(), before + 1) << c.address;
        EXPECT_EQ(windows.back()->locationUrl(), c.address);
    }
}

TEST_F(MainWindowTest, SelfDrawnControlsReadAsWhatTheyAre)
{
    frm.setCounterText("42");
    // These controls paint themselves, so a screen reader learns their role, name and value only
    // through this interface.
    QAccessibleInterface* counter = QAccessible::queryAccessibleInterface(frm.segMain);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(QAccessible::Value), "42");
    QAccessibleInterface* panic = QAccessible::queryAccessibleInterface(frm.cmdPanic);
    ASSERT_NE(panic, nullptr);
    EXPECT_EQ(panic->role(), QAccessible::Button);
    EXPECT_EQ(panic->text(QAccessible::Name), "Panic!");
    QAccessibleInterface* reset = QAccessible::queryAccessibleInterface(frm.cmdReset);
    EXPECT_EQ(reset->role(), QAccessible::Button);
    EXPECT_EQ(reset->text(QAccessible::Name), "C");
    // The accessible name is the bare caption "C", which says little, so the button must carry a
    // tooltip as well.
    EXPECT_FALSE(frm.cmdReset->toolTip().isEmpty());
}

TEST(TrayLeds, TheLightsShowTheReadings)
{
    // The default readings have the engine off and Natural mode on. Switching the engine on alone
    // therefore gives colour 2, and leaving Natural mode turns the same light to 3.
    app::TrayReadings r;
    EXPECT_EQ(app::trayLedColours(r)[0], 0) << "engine off: unlit whatever the mode";
    r.engineOn = true;
    EXPECT_EQ(app::trayLedColours(r)[0], 2);
    r.naturalMode = false;
    EXPECT_EQ(app::trayLedColours(r)[0], 3);
    r.floatingAdsLeftAlone = true;
    r.messengerRunning = false;
    r.pageTransitions = true;
    const auto c = app::trayLedColours(r);
    EXPECT_EQ(c[1], 3);
    EXPECT_EQ(c[2], 1);
    EXPECT_EQ(c[6], 1);
}

TEST_F(MainWindowTest, ARightClickOnTheTrayIconOpensTheMenuAwayFromTheNearScreenEdges)
{
    settings.write("Tray", "False");
    start();
    platform::sim::TrayDriver tray;
    // This first click serves to learn the size of the menu, from which the expected places are
    // worked out.
    tray.click(platform::tray_button::Right);
    ASSERT_NE(frm.trayMenu(), nullptr);
    const QSize menu = frm.trayMenu()->size();
    struct Case {
        QPoint cursor;
        QPoint place;
    };
    // In the last row the two directions differ. At 15 twips a pixel, 133 across is 1995 twips and
    // the menu still opens to the right, while 134 down is 2010 and it already opens upwards.
    const Case cases[] = {
        {{10, 10}, {10, 10}},                                      // top left: down and right
        {{1000, 800}, {1000 - menu.width(), 800 - menu.height()}}, // bottom right: up and left
        {{133, 134}, {133, 134 - menu.height()}},                  // 1995 and 2010 twips
    };
    for (const Case& c : cases) {
        // The pointer is moved before the click, because the menu takes its place from the pointer
        // when it opens.
        platform::desktop().setCursorPosition({c.cursor.x(), c.cursor.y()});
        tray.click(platform::tray_button::Right);
        ASSERT_NE(frm.trayMenu(), nullptr);
        EXPECT_EQ(frm.trayMenu()->pos(), c.place) << c.cursor.x() << "," << c.cursor.y();
        EXPECT_TRUE(frm.trayMenu()->isVisible());
    }
}

TEST_F(MainWindowTest, TheTrayMenuLightsReadTheBrowserOptionsWithoutAMessage)
{
    start();
    DialogScript script;
    engine.Settings().FloatingAds = false;
    engine.EngineState(false);
    const app::TrayReadings r = frm.trayReadings();
    EXPECT_FALSE(r.engineOn);
    EXPECT_FALSE(r.floatingAdsLeftAlone);
    EXPECT_FALSE(r.messengerRunning) << "no Messenger service on this machine";
    EXPECT_FALSE(r.flashAnimations) << "no Flash control named";
    // These three are compared with the engine's own answers and not with fixed values, so the
    // test holds whatever the browser options are.
    EXPECT_EQ(r.gifAnimations, engine.GetAnimations());
    EXPECT_EQ(r.backgroundSounds, engine.GetBackGroundSounds());
    EXPECT_EQ(r.pageTransitions, engine.GetPageTransitions());
    // Neither the absent Messenger service nor the absent Flash control may raise a message:
    // reading the lights has to stay silent.
    EXPECT_TRUE(script.messageBoxes().empty());
}

TEST_F(MainWindowTest, TheTrayMenuHighlightsOnlyTheItemUnderThePointer)
{
    start();
    platform::desktop().setCursorPosition({10, 10});
    engine.Tray().moTray_MouseUp(platform::tray_button::Right);
    QPointer<app::frmTrayMenu> menu = frm.trayMenu();
    ASSERT_FALSE(menu.isNull());
    // The keyboard focus is taken away so that the pointer alone decides the highlight.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    auto highlighted = [&menu] {
        std::vector<int> on;
        for (int i = 0; i < 8; ++i)
            if (menu->lblSel[i]->property("highlighted").toBool())
                on.push_back(i);
        return on;
    };
    // Puts the desktop's pointer on the middle of an item. The position is converted to global
    // coordinates, as the pointer belongs to the desktop and not to the menu.
    auto pointAt = [&menu](int item) {
        const QPoint p = menu->lblSel[item]->mapToGlobal(menu->lblSel[item]->rect().center());
        platform::desktop().setCursorPosition({p.x(), p.y()});
    };
    pointAt(3);
    menu->tmrFocus_Timer();
    EXPECT_EQ(highlighted(), std::vector<int>{3});
    pointAt(4); // the next item down: one tick moves the highlight
    menu->tmrFocus_Timer();
    EXPECT_EQ(highlighted(), std::vector<int>{4});
    // The menu's own corner belongs to no item, so the highlight must go out although the pointer
    // is still on the menu.
    const QPoint corner = menu->mapToGlobal(QPoint(0, 0)); // on the menu's edge: outside every item
    platform::desktop().setCursorPosition({corner.x(), corner.y()});
    menu->tmrFocus_Timer();
    EXPECT_TRUE(highlighted().empty());
}

TEST_F(MainWindowTest, TrayMenuItemsRunTheirCommandAndCloseTheMenu)
{
    start();
    app::TrayReadings readings;
    readings.engineOn = true;
    readings.floatingAdsLeftAlone = true;
    // This menu gets its readings from the test and not from the form. The test never deletes it:
    // it goes away by itself when an item has run, and the QPointer then turns null.
    QPointer<app::frmTrayMenu> menu = new app::frmTrayMenu(frm, [&] { return readings; });
    // The menu counts as open from its construction, before it is shown.
    EXPECT_TRUE(app::frmTrayMenu::TrayMenuOpen());
    EXPECT_EQ(menu->ledCommon->color(), 2);
    EXPECT_EQ(menu->ledFloating->color(), 1);
    int ran = -1;
    // Replaces all eight commands by recorders, so that the key press runs nothing real and the
    // number shows which item was meant.
    for (int i = 0; i < 8; ++i)
        menu->setCommand(i, [&ran, i] { ran = i; });
    menu->show();
    menu->lblSel[4]->setFocus();
    pressKey(menu->lblSel[4], Qt::Key_Return);
    EXPECT_EQ(ran, 4);
    // The closed menu is deleted later, through a posted event. With no event loop running here,
    // that event has to be sent by hand before the pointer can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    EXPECT_FALSE(app::frmTrayMenu::TrayMenuOpen());

    // Item 0 shows the main window.
    frm.hide();
    engine.Tray().moTray_MouseUp(platform::tray_button::Right);
    menu = frm.trayMenu();
    ASSERT_FALSE(menu.isNull());
    menu->lblSel_Click(0);
    EXPECT_TRUE(frm.isVisible());
}

TEST_F(MainWindowTest, TheLoadFetchesTheAliasesSoATypedAliasRedirectsAtOnce)
{
    registerSiteManagerDouble();
    // Stored before start() because the site manager is created and asked for its sites during the
    // load.
    storeSitesForNextSiteManagers(
        {storedSite("http://mail.example/", "mail"), storedSite("http://plain.example/", "")});
    driver.addPage("http://mail.example/", "<title>Mail</title>");
    // This page exists, so without the redirect the browser would load it and stay there; arriving
    // at the other address shows that the alias worked.
    driver.addPage("http://mail/", "<title>Not the alias</title>");
    const platform::BrowserPtr browser = driver.openBrowser("about:blank");
    start();
    // The store is emptied so that later site managers start without these sites. The aliases
    // checked next were therefore taken during the load.
    storeSitesForNextSiteManagers({});
    // The second site has an empty alias and must add no pair.
    EXPECT_EQ(engine.Aliases(), (std::vector<std::string>{"mail", "http://mail.example/"}));
    driver.navigate(browser, "http://mail/");
    driver.pump();
    EXPECT_EQ(browser->locationUrl(), "http://mail.example/");
}

TEST_F(MainWindowTest, WithoutASiteManagerTheLoadSaysItIsNotRegistered)
{
    // Made before start() here, because the message comes up during the load itself.
    DialogScript script;
    start();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, "pelfill - plugin not properly registered (use regsvr32 to register)");
}

TEST_F(MainWindowTest, TheTrayMenuTakesTheKeysWhenShownAndAPressOutsideClosesIt)
{
    settings.write("FirstTime", "False"); // no first-run window holds the keys
    start();
    platform::sim::WindowSpec other;
    other.className = "Notepad";
    other.title = "notes";
    // The rectangle encloses the point (900, 700) pressed further down and lies well away from the
    // menu, which opens near (10, 10).
    other.rect = {800, 600, 1000, 760};
    driver.createWindow(other);
    platform::desktop().setCursorPosition({10, 10});
    engine.Tray().moTray_MouseUp(platform::tray_button::Right);
    driver.pump();
    QPointer<app::frmTrayMenu> menu = frm.trayMenu();
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(QApplication::activeWindow(), menu.data());
    // Escape goes where the keys go: the focus of the active window.
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(keys, nullptr);
    pressKey(keys, Qt::Key_Escape);
    // The pump gives the closed menu the chance to be deleted, which turns the QPointer null.
    driver.pump();
    EXPECT_TRUE(menu.isNull()) << "Escape closes the menu";

    engine.Tray().moTray_MouseUp(platform::tray_button::Right);
    menu = frm.trayMenu();
    ASSERT_FALSE(menu.isNull());
    driver.click({900, 700}); // a left press in another program's window, through the hook
    // No pump follows the press: the menu must already be deleted when the click returns.
    EXPECT_TRUE(menu.isNull());
    EXPECT_FALSE(app::frmTrayMenu::TrayMenuOpen());
}

TEST_F(MainWindowTest, APressThatEndsWithoutAClickLeavesTheEngineButtonsShowingTheEngine)
{
    start(); // on, natural
    frm.show();
    // Presses in the middle of the button and lets go at the given point, in the button's own
    // coordinates. A point outside the button makes it a press without a click.
    const auto release = [](controls::ButtonEx* b, QPoint at) {
        const QPoint inside = b->rect().center();
        QMouseEvent down(QEvent::MouseButtonPress, inside, b->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent up(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(b, &down);
        QApplication::sendEvent(b, &up);
    };
    // The look of an engine that is on and in Natural mode: value 0 is the look of what is in
    // force, so Start and Natural have 0 and Strict has 1.
    const auto expectEngineLook = [&](const char* what) {
        EXPECT_TRUE(engine.EngineState()) << what;
        EXPECT_TRUE(engine.EngineMode()) << what;
        EXPECT_EQ(frm.cmdStart->value(), 0) << what;
        EXPECT_EQ(frm.cmdNatural->value(), 0) << what;
        EXPECT_EQ(frm.cmdStrict->value(), 1) << what;
    };
    for (controls::ButtonEx* b : {frm.cmdStart, frm.cmdNatural, frm.cmdStrict}) {
        release(b, QPoint(-20, -20)); // dragged off before the release
        expectEngineLook(b->objectName().toUtf8().constData());
        // Space held while the focus leaves: no click either.
        b->setFocus();
        // Only the press is sent. The key's release never arrives, just as when the focus moves on
        // with Space still down.
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(b, &space);
        frm.cmdPanic->setFocus();
        // Sent by hand as well, so the button learns of the lost focus even if the window is not
        // the active one.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(b, &out);
        expectEngineLook(b->objectName().toUtf8().constData());
    }
    // The counterpart to the loop: released inside the button, the press is a click, the mode
    // changes, and the values of Strict and Natural swap.
    release(frm.cmdStrict, frm.cmdStrict->rect().center()); // a real click still switches
    EXPECT_FALSE(engine.EngineMode());
    EXPECT_EQ(frm.cmdStrict->value(), 0);
    EXPECT_EQ(frm.cmdNatural->value(), 1);
}

TEST_F(MainWindowTest, ARenewedBrowserListEnablesOnlyAddNewAndADeselectedLineFillsNothing)
{
    registerSiteManagerDouble();
    driver.addPage("http://a.example/", "<title>A</title>");
    driver.openBrowser("http://a.example/");
    start();
    engine.ListActiveIEs();
    ASSERT_EQ(frm.lstActive->mcListBox->count(), 1);
    EXPECT_TRUE(frm.cmdAddNew->enabled());
    for (controls::HoverControl* b : {frm.cmdFillNow, frm.cmdActiveAdd, frm.cmdKill})
        EXPECT_FALSE(b->enabled()) << b->objectName().toStdString() << " with no line chosen";

    QListWidget* list = frm.lstActive->mcListBox;
    list->setCurrentRow(0);
    emit frm.lstActive->Click();
    EXPECT_TRUE(frm.cmdFillNow->enabled());
    // Deselecting leaves row 0 as the current row. The command must therefore go by the selection,
    // as the current row alone would still name a page.
    list->setCurrentRow(0, QItemSelectionModel::Deselect); // Ctrl+click on the chosen line
    emit frm.lstActive->Click();
    EXPECT_FALSE(frm.cmdFillNow->enabled());
    // Emitting the signal goes past the disabled state of the button, so the handler itself has to
    // refuse when no line is chosen.
    emit frm.cmdFillNow->Click();
    // The site manager double keeps a record of the pages it was asked to fill; an empty record
    // means that no fill call reached it.
    const com::Variant filled = engine.SiteManager()->call("FilledPages");
    EXPECT_TRUE(filled.toStringArray().empty()) << "fillie was called without a page";
}
