// The options dialog against the engine, the registry store and a test service:
// what changes at once and what only Apply writes, Apply's writes in order,
// controls whose value cannot be read, the browser options in the registry, the
// tray icon, the autostart entry, the Messenger service and the language.
#include "app/frmOptions.h"
#include "app/frmTrayMenu.h"
#include "app/tests/DialogFixture.h"
#include "common/langpack/clsLangPack.h"
#include "common/registry/clsSmartReg.h"
#include "common/settings/AppPath.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "engine/EngineTray.h"
#include "platform/browser/BrowserOptionKeys.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Autostart.h"
#include "platform/testdriver/DialogScript.h"
#include "platform/testdriver/ServiceDriver.h"
#include "testing/ModalDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>

#include <fstream>
#include <sstream>

using namespace pel;
using app::frmOptions;
using app::test::DialogTest;
namespace keys = platform::browser_options;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

namespace {

// Tests the options dialog together with all that it changes: the settings file, the registry, the
// Messenger service, the tray icon, the autostart entry and the language pack. A changed control
// may alter engine.Settings() at once, but the stored values follow only with cmdApply_Click.
// Tests therefore prepare registry, service and stored settings first, then call startWithPack(),
// and build frmOptions last, since the dialog takes its first values from them. Small helpers read
// the file and the registry back for comparison.
constexpr char kFlashId[] = "{D27CDB6E-AE6D-11CF-96B8-444553540000}";

// Adds a program folder with three language packs and a main window of its own that knows the
// loaded pack. Tests here use main and startWithPack() in place of the base fixture's frm and
// start().
class OptionsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Has to come before a pack is looked up, because packs are read from below the program
        // path and packs() writes them under the same folder.
        common::SetAppPathOverride(programFolder.path());
        std::filesystem::create_directories(packs());
        writePack("[US] English", {{68, "Start program using &strict mode"}});
        // Text 68 is in both packs and labels the strict box, so a change of language can be seen
        // on that control.
        writePack("[FI] Suomi", {{68, "Aloita tiukassa tilassa"}, {85, "Käytä"}});
        // The second line is no number, tab and text, so this pack is listed like the others but
        // cannot be loaded.
        std::ofstream(packs() / "[XX] Broken") << "Version\t131\nthis line is no text\n";
        ASSERT_TRUE(pack.ReadLangPack("[US] English"));
    }
    // The override outlives the fixture, so it is cleared before the temporary folder it points to
    // is removed.
    void TearDown() override { common::SetAppPathOverride({}); }

    std::filesystem::path packs() const { return programFolder.path() / "LangPacks"; }
    void writePack(const std::string& name, const std::vector<std::pair<int, std::string>>& texts) const
    {
        // A pack is a version line followed by one line for each text: its number, a tab and the
        // words.
        std::ofstream out(packs() / name);
        out << "Version\t131\n";
        for (const auto& [n, t] : texts)
            out << n << '\t' << t << '\n';
    }
    // The browser's multimedia switches as a browser sets them up.
    void browserSwitches() const
    {
        common::clsSmartReg reg;
        // Animations and sounds each name their own words for on and off under the machine key,
        // here yes and no. Page transitions have no such pair and are stored as the number 1 or 0.
        for (const char* option : {keys::kAnimationsOption, keys::kSoundsOption}) {
            reg.CreateKey(HKEY_LOCAL_MACHINE, "", option);
            reg.SetValue(HKEY_LOCAL_MACHINE, option, keys::kCheckedValue, "yes");
            reg.SetValue(HKEY_LOCAL_MACHINE, option, keys::kUncheckedValue, "no");
        }
        reg.CreateKey(HKEY_CURRENT_USER, "", keys::kMainKey);
        reg.SetValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kPlayAnimations, "yes");
        reg.SetValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kPlayBackgroundSounds, "no");
        reg.SetDWordValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kPageTransitions, 1);
        reg.SetValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kStartPage, "http://start.example/");
    }
    // Returns numbers as text too, so page transitions set to 1 are compared with "1".
    std::string mainValue(const char* name) const
    {
        return common::clsSmartReg().ReturnREgistryValue(HKEY_CURRENT_USER, keys::kMainKey, name);
    }
    // Reads the raw bytes, so that two results are equal only if the file did not change at all. A
    // missing file gives an empty string.
    std::string settingsText() const
    {
        std::ifstream in(engine::settingsFilePath(folder.path()), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The keys of section General in the order they stand in the file.
    std::vector<std::string> storedKeys() const
    {
        // A line without an equals sign, such as a section header, is passed over; Tray=True adds
        // Tray.
        std::vector<std::string> out;
        std::istringstream in(settingsText());
        for (std::string line; std::getline(in, line);)
            if (const auto eq = line.find('='); eq != std::string::npos)
                out.push_back(line.substr(0, eq));
        return out;
    }
    void startWithPack()
    {
        main.Form_Load();
        driver.pump();
    }

    pel::test::TempDir programFolder;
    common::clsLangPack pack;
    // Declared after pack, whose address it receives, and therefore destroyed before it.
    app::frmMain main{engine, &pack};
};

} // namespace

TEST_F(OptionsTest, OpeningAndClosingChangesNothing)
{
    browserSwitches();
    ASSERT_TRUE(platform::createService("Messenger", platform::ServiceState::Running));
    startWithPack();
    // Taken after the start, because starting can write settings itself. The engine's settings on
    // the next line are copied, not referenced, so later changes cannot reach the copy.
    const std::string before = settingsText();
    const engine::EngineSettings settingsBefore = engine.Settings();
    {
        // The inner block destroys the dialog before the comparison, so a write made while it goes
        // away would be noticed as well.
        frmOptions d(main, engine, &pack);
        EXPECT_FALSE(d.cmdApply->enabled());
        emit d.cmdClose->Click();
    }
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(mainValue(keys::kPlayAnimations), "yes");
    EXPECT_EQ(mainValue(keys::kPageTransitions), "1");
    EXPECT_EQ(engine.Settings().StartMode, settingsBefore.StartMode);
    EXPECT_EQ(engine.Settings().Tray, settingsBefore.Tray);
    EXPECT_EQ(engine.Settings().HomePage, settingsBefore.HomePage);
}

TEST_F(OptionsTest, TenControlsChangeTheRunningProgramAtOnceButOnlyApplyWrites)
{
    startWithPack();
    frmOptions d(main, engine, &pack);
    // A reference to the live settings: the functions in the table read it anew after each toggle.
    engine::EngineSettings& s = engine.Settings();
    const struct {
        QCheckBox* box;
        std::function<bool()> setting;
        bool sameWay; // the setting follows the tick (else its opposite)
    } cases[] = {
        {d.chkSound, [&] { return s.SpeakerSound; }, true},
        {d.chkFlash, [&] { return s.ShowFlash; }, true},
        {d.chkNoPopLog, [&] { return s.LogPopups; }, true},
        {d.chkTray, [&] { return s.Tray; }, true},
        {d.chkStrict, [&] { return s.StartMode; }, false},
        {d.chkSilent, [&] { return s.Silent; }, true},
        {d.chkLock, [&] { return s.Lock; }, true},
        {d.chkFloating, [&] { return s.FloatingAds; }, true},
        {d.chkAssistant, [&] { return s.NavigateAssistant; }, true},
        {d.chkLoadAtStartUp, [&] { return s.LoadAtStartup; }, true},
    };
    const std::string before = settingsText();
    for (const auto& c : cases) {
        // Toggling works from whatever value the box starts with, so the setting is compared with
        // the box and not with a fixed value. The strict box is the one reversed case: ticked, it
        // must give StartMode false.
        c.box->toggle();
        EXPECT_EQ(c.setting(), c.sameWay == c.box->isChecked()) << c.box->objectName().toStdString();
    }
    // The two sound buttons share one setting, false for a wave file and true for the beeper. Both
    // directions are tried because either could be the starting value.
    d.optWav->setChecked(true);
    EXPECT_FALSE(s.SoundType);
    d.optBeeper->setChecked(true);
    EXPECT_TRUE(s.SoundType);
    EXPECT_TRUE(d.cmdApply->enabled());
    EXPECT_EQ(settingsText(), before) << "only Apply writes";
}

TEST_F(OptionsTest, ApplyWritesEverySettingInOrder)
{
    browserSwitches();
    ASSERT_TRUE(platform::createService("Messenger", platform::ServiceState::Running));
    startWithPack();
    // The start has already stored values, and keys left in the file could keep their old places.
    // With the file removed, the order read back is that of Apply alone.
    std::filesystem::remove(engine::settingsFilePath(folder.path()));
    frmOptions d(main, engine, &pack);
    d.chkStrict->setChecked(true);
    d.optWav->setChecked(true);
    d.txtWav->setText(QStringLiteral("/sounds/pop.wav"));
    d.cmdApply_Click();
    // Language is absent because no pack was selected in the list.
    const std::vector<std::string> expected = {
        "SpeakerSound", "SoundType",         "SoundFile", "LogPopups", "ShowFlash", "StartMode",     "Silent",
        "FloatingAds",  "NavigateAssistant", "Tray",      "Lock",      "HomePage",  "MessengerStop", "LoadAtStartup",
    };
    EXPECT_EQ(storedKeys(), expected);
    // Two choices are stored reversed: the ticked strict box as StartMode False, and the wave
    // sound as SoundType False.
    EXPECT_EQ(settings.read("StartMode"), "False");
    EXPECT_EQ(settings.read("SoundType"), "False");
    EXPECT_EQ(settings.read("SoundFile"), "/sounds/pop.wav");
    EXPECT_EQ(settings.read("HomePage"), "http://start.example/") << "the browser's start page";
    // The service is running, so its box is ticked, and a ticked box means that the service is not
    // to be stopped.
    EXPECT_EQ(settings.read("MessengerStop"), "False");
    EXPECT_FALSE(d.cmdApply->enabled());
}

TEST_F(OptionsTest, ApplyRestartsTheEngineOnlyWhenItIsOn)
{
    startWithPack();
    // The off case matters as much as the on case: applying options must not switch on an engine
    // that the user has turned off.
    for (bool on : {true, false}) {
        engine.EngineState(on);
        frmOptions d(main, engine, &pack);
        d.cmdApply_Click();
        EXPECT_EQ(engine.EngineState(), on);
    }
}

TEST_F(OptionsTest, TheBrowserSwitchesAreReadAndWrittenWithTheirOwnValues)
{
    browserSwitches();
    // The Flash box finds its registry key through this identifier, so it is stored before the
    // start; without it the box is disabled.
    ASSERT_TRUE(settings.write("FlashClsID", kFlashId));
    startWithPack();
    frmOptions d(main, engine, &pack);
    // These follow from browserSwitches(): animations hold yes, sounds no and transitions 1. The
    // Flash box is ticked while no compatibility flags are stored.
    EXPECT_TRUE(d.chkAnimations->isChecked());
    EXPECT_FALSE(d.chkBackground->isChecked());
    EXPECT_TRUE(d.chkTransitions->isChecked());
    EXPECT_TRUE(d.chkFlashAnim->isChecked());
    // All four boxes are changed, so a switch that Apply failed to write would still show its old
    // value.
    d.chkAnimations->setChecked(false);
    d.chkBackground->setChecked(true);
    d.chkTransitions->setChecked(false);
    d.chkFlashAnim->setChecked(false);
    d.cmdApply_Click();
    const std::string flashKey = std::string(keys::kActiveXCompatibilityKey) + kFlashId;
    common::clsSmartReg reg;
    EXPECT_EQ(mainValue(keys::kPlayAnimations), "no");
    EXPECT_EQ(mainValue(keys::kPlayBackgroundSounds), "yes");
    EXPECT_EQ(mainValue(keys::kPageTransitions), "0");
    EXPECT_EQ(reg.ReturnREgistryValue(HKEY_LOCAL_MACHINE, flashKey, keys::kCompatibilityFlags), "1024");
    // Ticking again on the same dialog tests the way back: transitions return to 1, and the flags
    // written for Flash read as empty instead of 1024.
    d.chkTransitions->setChecked(true);
    d.chkFlashAnim->setChecked(true);
    d.cmdApply_Click();
    EXPECT_EQ(mainValue(keys::kPageTransitions), "1");
    EXPECT_EQ(reg.ReturnREgistryValue(HKEY_LOCAL_MACHINE, flashKey, keys::kCompatibilityFlags), "");
}

TEST_F(OptionsTest, WhatCannotBeReadIsLeftAloneDisabledAndNeverWritten)
{
    startWithPack(); // no browser switches, no Flash class identifier, no Messenger service
    frmOptions d(main, engine, &pack);
    for (QCheckBox* box : {d.chkAnimations, d.chkBackground, d.chkTransitions, d.chkFlashAnim, d.chkMessenger}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    // Present during Apply to record message boxes: controls that could not be read must be passed
    // over without a warning.
    platform::DialogScript script;
    d.cmdApply_Click();
    EXPECT_TRUE(script.messageBoxes().empty());
    platform::RegValue value;
    // The registry is queried directly because its result code tells a missing value from an empty
    // one, which a returned string could not.
    for (const char* name : {keys::kPlayAnimations, keys::kPlayBackgroundSounds, keys::kPageTransitions})
        EXPECT_NE(platform::registry().queryValue(HKEY_CURRENT_USER, keys::kMainKey, name, value),
                  platform::RegResult::Ok)
            << name;
    EXPECT_EQ(settings.read("MessengerStop"), "<missing>");
}

TEST_F(OptionsTest, TheMessengerBoxShowsTheServiceAndApplyStartsOrStopsIt)
{
    ASSERT_TRUE(platform::createService("Messenger", platform::ServiceState::Running));
    startWithPack();
    frmOptions d(main, engine, &pack);
    EXPECT_TRUE(d.chkMessenger->isEnabled());
    EXPECT_TRUE(d.chkMessenger->isChecked());
    // The box shows the running service while the setting means stopping it, so unticking stores
    // True. Apply also acts on the service itself, and MessengerStatus() reports it as no longer
    // running.
    d.chkMessenger->setChecked(false);
    d.cmdApply_Click();
    EXPECT_EQ(settings.read("MessengerStop"), "True");
    EXPECT_TRUE(engine.Settings().MessengerStop);
    EXPECT_FALSE(engine.MessengerStatus());
}

TEST_F(OptionsTest, HidingTheTrayIconRemovesItAndShowingItCreatesItAgain)
{
    // Tray is true when the icon is hidden, so False makes the program start with an icon that the
    // dialog can then remove.
    ASSERT_TRUE(settings.write("Tray", "False"));
    startWithPack();
    ASSERT_NE(engine.Tray().moTray(), nullptr);
    frmOptions d(main, engine, &pack);
    d.chkTray->setChecked(true);
    d.cmdApply_Click();
    EXPECT_EQ(engine.Tray().moTray(), nullptr);
    EXPECT_EQ(settings.read("Tray"), "True");
    // The same dialog is applied a second time to show that the icon comes back within the running
    // program.
    d.chkTray->setChecked(false);
    d.cmdApply_Click();
    EXPECT_NE(engine.Tray().moTray(), nullptr);
    EXPECT_EQ(settings.read("Tray"), "False");
}

TEST_F(OptionsTest, StartingWithTheDesktopWritesTheUsersAutostartEntry)
{
    startWithPack();
    frmOptions d(main, engine, &pack);
    d.chkLoadAtStartUp->setChecked(true);
    d.cmdApply_Click();
    ASSERT_TRUE(platform::hasAutostartEntry(engine::clsMain::kAutostartName));
    const std::filesystem::path entry = platform::autostartFolder() / "pelmain.desktop";
    std::ifstream in(entry);
    std::stringstream text;
    text << in.rdbuf();
    // The entry must start pelmain from the program folder, in the form desktopEntryExec gives the
    // path.
    EXPECT_NE(text.str().find("Exec=" + platform::desktopEntryExec(folder.path() / "pelmain")), std::string::npos);
    // A path with a space, such as /a b/pelmain, would fall apart into two words on the Exec line
    // if it were not quoted.
    EXPECT_EQ(platform::desktopEntryExec("/a b/pelmain").front(), '"') << "the path is quoted";
    // Unticking must remove the entry and not merely leave it without effect.
    d.chkLoadAtStartUp->setChecked(false);
    d.cmdApply_Click();
    EXPECT_FALSE(platform::hasAutostartEntry(engine::clsMain::kAutostartName));
}

TEST_F(OptionsTest, TheLockedHomePageIsEditableAndApplySetsTheStartPage)
{
    browserSwitches();
    startWithPack();
    frmOptions d(main, engine, &pack);
    EXPECT_EQ(d.txtHomePage->text(), "http://start.example/");
    EXPECT_TRUE(d.txtHomePage->isReadOnly());
    // The lock decides whether the page can be edited, and it does so at once, before Apply.
    d.chkLock->setChecked(true);
    EXPECT_FALSE(d.txtHomePage->isReadOnly());
    d.txtHomePage->setText(QStringLiteral("http://mine.example/"));
    d.cmdApply_Click();
    // Apply writes the page to two places, the browser's own start page in the registry and the
    // program's settings, and both must agree.
    EXPECT_EQ(mainValue(keys::kStartPage), "http://mine.example/");
    EXPECT_EQ(settings.read("HomePage"), "http://mine.example/");
    EXPECT_EQ(settings.read("Lock"), "True");
}

TEST_F(OptionsTest, TheWaveFileIsChosenThroughTheFileDialogOnlyForWaveSound)
{
    startWithPack();
    frmOptions d(main, engine, &pack);
    // Beeper is chosen explicitly, so the check does not depend on which sound the settings start
    // with.
    d.optBeeper->setChecked(true);
    EXPECT_FALSE(d.cmdBrowse->enabled());
    EXPECT_TRUE(d.txtWav->isReadOnly());
    d.optWav->setChecked(true);
    EXPECT_TRUE(d.cmdBrowse->enabled());
    platform::DialogScript script;
    // The answer is queued before the click, because the file dialog takes it as soon as it is
    // opened.
    script.chooseFile("/sounds/ding.wav");
    emit d.cmdBrowse->Click();
    EXPECT_EQ(d.txtWav->text(), "/sounds/ding.wav");
    ASSERT_EQ(script.fileDialogs().size(), 1u);
    EXPECT_EQ(script.fileDialogs()[0].request.initialFolder, (folder.path() / "Sounds").string());
}

TEST_F(OptionsTest, TheLanguageListShowsThePacksAndAChosenPackIsWrittenOnlyOnceLoaded)
{
    startWithPack();
    frmOptions d(main, engine, &pack);
    std::vector<std::string> listed;
    for (int i = 0; i < d.lstLanguages->mcListBox->count(); ++i)
        listed.push_back(d.lstLanguages->mcListBox->item(i)->text().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{"[FI] Suomi", "[US] English", "[XX] Broken"}));
    // No row is current at first, not even that of the language in use. That is how Apply knows
    // that no language was chosen.
    EXPECT_EQ(d.lstLanguages->mcListBox->currentItem(), nullptr);

    d.cmdApply_Click();
    EXPECT_EQ(settings.read("Language"), "<missing>") << "no language chosen";

    platform::DialogScript script; // the broken pack's warning
    // Row 2 is the broken pack. Its loading fails, so neither the stored nor the running language
    // may change, and the user keeps a program with complete texts.
    d.lstLanguages->mcListBox->setCurrentRow(2);
    d.cmdApply_Click();
    EXPECT_EQ(settings.read("Language"), "<missing>");
    EXPECT_EQ(engine.Settings().Language, "[US] English");

    // Row 0 is the Finnish pack. After it has loaded, the language is stored and the open dialog
    // takes over its texts, as text 68 on the strict box shows.
    d.lstLanguages->mcListBox->setCurrentRow(0);
    d.cmdApply_Click();
    EXPECT_EQ(settings.read("Language"), "[FI] Suomi");
    EXPECT_EQ(engine.Settings().Language, "[FI] Suomi");
    EXPECT_EQ(d.chkStrict->text(), "Aloita tiukassa tilassa");
}

TEST_F(OptionsTest, TheOptionsMenuOpensTheDialogModal)
{
    startWithPack();
    bool shown = false;
    // Installed before the trigger, so that the modal dialog is closed from within and control
    // comes back to the test.
    pel::test::onModal<frmOptions>([&](frmOptions* d) {
        shown = true;
        emit d->cmdClose->Click();
    });
    main.mnuOptions->trigger();
    EXPECT_TRUE(shown);
}

namespace {

// The tray menu's Change opens the options with the menu unloaded: nothing of
// the menu stays open behind them, and the tray opens a new one afterwards.
TEST_F(OptionsTest, ChangeInTheTrayMenuUnloadsTheMenuBeforeTheOptionsOpen)
{
    startWithPack();
    main.loadTrayMenu();
    main.placeTrayMenu(100 * 15, 100 * 15);
    // A QPointer turns null when the menu is destroyed, so the handler below can check it without
    // touching a deleted object.
    QPointer<app::frmTrayMenu> menu = main.trayMenu();
    ASSERT_TRUE(menu);
    // Starts as true, so the test can pass only if the handler has really looked and found no
    // menu.
    bool menuOpenWithOptions = true;
    bool optionsOpened = false;
    pel::test::onModal<frmOptions>([&](frmOptions* d) {
        optionsOpened = true;
        // The menu must be gone by three signs: its own open flag, the bounds kept by the main
        // window and the object itself.
        menuOpenWithOptions = app::frmTrayMenu::TrayMenuOpen() || main.trayMenuBounds().has_value() || !menu.isNull();
        emit d->cmdClose->Click();
    });
    emit menu->cmdChange->Click();
    // The options may open only after the click has returned, so events are processed until the
    // handler has run. Fifty turns of at most about 10 ms keep a failure from hanging the test.
    for (int i = 0; i < 50 && !optionsOpened; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(optionsOpened);
    EXPECT_FALSE(menuOpenWithOptions) << "the tray menu was still loaded while the options were open";
}

} // namespace
