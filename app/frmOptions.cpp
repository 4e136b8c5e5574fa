#include "app/frmOptions.h"

#include "app/MainUi.h"
#include "app/frmMain.h"
#include "common/dialogs/clsOpenSave.h"
#include "common/langpack/clsLangPack.h"
#include "common/registry/clsSmartReg.h"
#include "common/settings/clsIni.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/OleColor.h"
#include "engine/BrowserErrors.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/BrowserOptionKeys.h"
#include "platform/com/Dispatch.h"
#include "platform/registry/Registry.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <algorithm>
#include <span>
#include <system_error>

namespace pel::app {

namespace {

namespace keys = platform::browser_options;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;

constexpr std::uint32_t kFrameColour = 0xDC8764;
constexpr std::uint32_t kFieldColour = 0xFFCC99;
constexpr std::uint32_t kButtonColour = 0xFFC0C0;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xE0E0E0;
constexpr int kMaxWaveFile = 200;
constexpr int kMaxHomePage = 256;
constexpr int kOpenFlags = 4; // hide the read-only box

void setEditable(QLineEdit* box, bool editable)
{
    box->setReadOnly(!editable);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, controls::OleColor::toColor(editable ? kWhite : kGrey));
    box->setPalette(palette);
}

// The language packs in `folder`: its regular files whose names can name a
// pack, in the order of their names.
std::vector<std::string> languagePacks(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && common::clsLangPack::IsPlainLanguageName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

frmOptions::frmOptions(frmMain& owner, engine::clsMain& engine, common::clsLangPack* langPack)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
    , langPack_(langPack)
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmOptions", QString::fromUtf8(kProgramTitle));
    const auto D = kDesignColour;
    const auto F = kFieldColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"pnlGeneral", K::Panel, nullptr, {60, 60, 4740, 2010}, "", kNoText, kFrameColour, into(pnlGeneral)},
        {"lblGeneral", K::Label, "pnlGeneral", {90, 45, 4500, 240}, "General options", 77, D, into(lblGeneral)},
        {"pnlGeneralBox", K::Panel, "pnlGeneral", {45, 330, 4650, 1635}, "", kNoText, F, into(pnlGeneralBox)},
        {"chkStrict", K::CheckBox, "pnlGeneralBox", {90, 45, 4470, 270}, "Start program using &strict mode", 68, D, into(chkStrict)},
        {"chkLoadAtStartUp", K::CheckBox, "pnlGeneralBox", {90, 345, 4470, 270}, "&Load program automatically at startup", 69, D, into(chkLoadAtStartUp)},
        {"chkFlash", K::CheckBox, "pnlGeneralBox", {90, 645, 4470, 270}, "Don't show &flash screen", 70, D, into(chkFlash)},
        {"chkTray", K::CheckBox, "pnlGeneralBox", {90, 945, 4470, 270}, "&Hide Tray Icon (and use only IE toolbar icon)", 71, D, into(chkTray)},
        {"chkAssistant", K::CheckBox, "pnlGeneralBox", {90, 1245, 4470, 270}, "Show navigate &error assistant when error occurs", 185, D, into(chkAssistant)},
        {"chkNoPopLog", K::CheckBox, "pnlGeneralBox", {90, 1245, 4470, 270}, "Enable 'Terminated &popups' list (log killed popups)", 72, D, into(chkNoPopLog)},
        {"pnlSound", K::Panel, nullptr, {60, 2130, 4740, 1680}, "", kNoText, kFrameColour, into(pnlSound)},
        {"lblSound", K::Label, "pnlSound", {90, 45, 4500, 240}, "Sound options", 78, D, into(lblSound)},
        {"pnlSoundBox", K::Panel, "pnlSound", {45, 330, 4650, 1305}, "", kNoText, F, into(pnlSoundBox)},
        {"chkSound", K::CheckBox, "pnlSoundBox", {90, 45, 4470, 270}, "S&ound when popup stopped", 73, D, into(chkSound), "Pelmora beeps every time when popup is stopped."},
        {"optBeeper", K::OptionButton, "pnlSoundBox", {90, 345, 2160, 270}, "&Use internal beeper", 74, D, into(optBeeper)},
        {"optWav", K::OptionButton, "pnlSoundBox", {2340, 345, 2160, 270}, "Play &wav", 75, D, into(optWav)},
        {"txtWav", K::EditBox, "pnlSoundBox", {90, 660, 4470, 300}, "", kNoText, D, into(txtWav)},
        {"cmdBrowse", K::HoverButton, "pnlSoundBox", {2100, 1005, 1170, 255}, "Browse", 76, kButtonColour, into(cmdBrowse)},
        {"cmdTest", K::HoverButton, "pnlSoundBox", {3390, 1005, 1170, 255}, "Test sound", 84, kButtonColour, into(cmdTest)},
        {"pnlLanguage", K::Panel, nullptr, {60, 3870, 4740, 1500}, "", kNoText, kFrameColour, into(pnlLanguage)},
        {"lblLanguage", K::Label, "pnlLanguage", {90, 45, 4500, 240}, "Select lan&guage", 111, D, into(lblLanguage)},
        {"lstLanguages", K::List, "pnlLanguage", {45, 330, 4650, 1125}, "", kNoText, D, into(lstLanguages)},
        {"pnlBrowsing", K::Panel, nullptr, {4875, 60, 4740, 3225}, "", kNoText, kFrameColour, into(pnlBrowsing)},
        {"lblBrowsing", K::Label, "pnlBrowsing", {90, 45, 4500, 240}, "Browsing options", 79, D, into(lblBrowsing)},
        {"pnlBrowsingBox", K::Panel, "pnlBrowsing", {45, 330, 4650, 2850}, "", kNoText, F, into(pnlBrowsingBox)},
        {"chkSilent", K::CheckBox, "pnlBrowsingBox", {90, 45, 4470, 270}, "Enable s&ilent mode", 80, D, into(chkSilent), "Very useful in sites where are lots of annoying dialogs."},
        {"chkLock", K::CheckBox, "pnlBrowsingBox", {90, 345, 4470, 270}, "Loc&k home page", 81, D, into(chkLock), "Keeps track that home page don't change in any situation."},
        {"txtHomePage", K::EditBox, "pnlBrowsingBox", {90, 645, 4470, 300}, "", kNoText, D, into(txtHomePage)},
        {"chkAnimations", K::CheckBox, "pnlBrowsingBox", {90, 1005, 4470, 270}, "Enable image &animations  (GIF animations)", 82, D, into(chkAnimations)},
        {"chkFlashAnim", K::CheckBox, "pnlBrowsingBox", {90, 1305, 4470, 270}, "Enable Flash a&nimations", 83, D, into(chkFlashAnim)},
        {"chkBackground", K::CheckBox, "pnlBrowsingBox", {90, 1605, 4470, 270}, "Enable &background sounds", 174, D, into(chkBackground)},
        {"chkTransitions", K::CheckBox, "pnlBrowsingBox", {90, 1905, 4470, 270}, "Enable page &transitions", 173, D, into(chkTransitions)},
        {"chkMessenger", K::CheckBox, "pnlBrowsingBox", {90, 2205, 4470, 270}, "Enable &messenger popups", 166, D, into(chkMessenger)},
        {"chkFloating", K::CheckBox, "pnlBrowsingBox", {90, 2505, 4470, 270}, "Enable Floating a&ds", 175, D, into(chkFloating)},
        {"cmdApply", K::HoverButton, nullptr, {6990, 4995, 1260, 330}, "Apply", 85, kButtonColour, into(cmdApply)},
        {"cmdClose", K::HoverButton, nullptr, {8355, 4995, 1260, 330}, "Close", 47, kButtonColour, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    chkNoPopLog->hide(); // never visible: the pop-up list follows LogPopups from the file
    lblLanguage->setBuddy(lstLanguages->mcListBox);
    txtWav->setMaxLength(kMaxWaveFile);
    txtHomePage->setMaxLength(kMaxHomePage);
    setFixedSize(tw(kClientWidth), tw(kClientHeight));
    connectHandlers();

    // Load.
    engine::CenterForm(*this);
    owner_.translate(this);
    readings_ = OptionReadings::probe(engine_.ReadFlashClassIDs());
    LoadSettings();
    FillLanguageList();
}

void frmOptions::connectHandlers()
{
    // Controls that change the running program at once, each with its setting.
    engine::EngineSettings& s = engine_.Settings();
    const std::pair<QCheckBox*, bool engine::EngineSettings::*> atOnce[] = {
        {chkSound, &engine::EngineSettings::SpeakerSound},
        {chkFlash, &engine::EngineSettings::ShowFlash},
        {chkNoPopLog, &engine::EngineSettings::LogPopups},
        {chkTray, &engine::EngineSettings::Tray},
        {chkSilent, &engine::EngineSettings::Silent},
        {chkLock, &engine::EngineSettings::Lock},
        {chkFloating, &engine::EngineSettings::FloatingAds},
        {chkAssistant, &engine::EngineSettings::NavigateAssistant},
        {chkLoadAtStartUp, &engine::EngineSettings::LoadAtStartup},
    };
    for (const auto& [box, setting] : atOnce)
        connect(box, &QCheckBox::toggled, this, [this, &s, setting](bool on) {
            s.*setting = on;
            MarkChanged();
        });
    connect(chkStrict, &QCheckBox::toggled, this, [this, &s](bool on) {
        s.StartMode = !on;
        MarkChanged();
    });
    connect(chkLock, &QCheckBox::toggled, this, &frmOptions::showLockLook);
    connect(optBeeper, &QRadioButton::toggled, this, [this, &s](bool on) {
        if (on)
            s.SoundType = true;
        showSoundLook();
        MarkChanged();
    });
    connect(optWav, &QRadioButton::toggled, this, [this, &s](bool on) {
        if (on)
            s.SoundType = false;
        MarkChanged();
    });
    for (QCheckBox* box : {chkAnimations, chkFlashAnim, chkBackground, chkTransitions, chkMessenger})
        connect(box, &QCheckBox::toggled, this, &frmOptions::MarkChanged);
    for (QLineEdit* box : {txtWav, txtHomePage})
        connect(box, &QLineEdit::textEdited, this, &frmOptions::MarkChanged);
    connect(lstLanguages->mcListBox, &QListWidget::itemSelectionChanged, this, &frmOptions::MarkChanged);
    connect(cmdBrowse, &controls::HoverControl::Click, this, &frmOptions::cmdBrowse_Click);
    connect(cmdTest, &controls::HoverControl::Click, this, &frmOptions::cmdTest_Click);
    connect(cmdApply, &controls::HoverControl::Click, this, &frmOptions::cmdApply_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::reject);
}

void frmOptions::LoadSettings()
{
    const engine::EngineSettings& s = engine_.Settings();
    chkLoadAtStartUp->setChecked(s.LoadAtStartup);
    chkFlash->setChecked(s.ShowFlash);
    chkSound->setChecked(s.SpeakerSound);
    chkNoPopLog->setChecked(s.LogPopups);
    chkTray->setChecked(s.Tray);
    (s.SoundType ? optBeeper : optWav)->setChecked(true);
    txtWav->setText(qs(s.SoundFile));
    chkSilent->setChecked(s.Silent);
    chkStrict->setChecked(!s.StartMode);
    chkLock->setChecked(s.Lock);
    // The browser's start page; where it has none, the page the settings keep.
    txtHomePage->setText(qs(readings_.homePage ? engine_.GetHomePage() : s.HomePage));
    chkFloating->setChecked(s.FloatingAds);
    chkAssistant->setChecked(s.NavigateAssistant);
    const auto follow = [](QCheckBox* box) { return [box](int value) { box->setChecked(value == 1); }; };
    if (readings_.animations)
        engine_.GetAnimations(follow(chkAnimations));
    if (readings_.flash)
        engine_.GetFlash(follow(chkFlashAnim));
    if (readings_.pageTransitions)
        engine_.GetPageTransitions(follow(chkTransitions));
    if (readings_.backgroundSounds)
        engine_.GetBackGroundSounds(follow(chkBackground));
    if (readings_.messenger)
        chkMessenger->setChecked(engine_.MessengerStatus());
    chkAnimations->setEnabled(readings_.animations);
    chkFlashAnim->setEnabled(readings_.flash);
    if (!readings_.flash)
        chkFlashAnim->setToolTip(qs(owner_.langText(108)));
    chkTransitions->setEnabled(readings_.pageTransitions);
    chkBackground->setEnabled(readings_.backgroundSounds);
    chkMessenger->setEnabled(readings_.messenger);
    showLockLook();
    showSoundLook();
    setHoverEnabled(cmdApply, false);
}

void frmOptions::FillLanguageList()
{
    for (const std::string& name : languagePacks(common::clsLangPack::LangPackFolder()))
        lstLanguages->mcListBox->addItem(qs(name));
    lstLanguages->mcListBox->setCurrentRow(-1);
    lstLanguages->mcListBox->clearSelection();
    setHoverEnabled(cmdApply, false);
}

void frmOptions::MarkChanged()
{
    setHoverEnabled(cmdApply, true);
}

void frmOptions::showLockLook()
{
    setEditable(txtHomePage, chkLock->isChecked());
}

void frmOptions::showSoundLook()
{
    const bool wave = optWav->isChecked();
    setEditable(txtWav, wave);
    setHoverEnabled(cmdBrowse, wave);
}

void frmOptions::cmdBrowse_Click()
{
    common::clsOpenSave dialog;
    dialog.Filter(owner_.langText(86));
    const std::string current = utf8(txtWav->text());
    dialog.InitDir(current.empty() ? (engine_.ProgramFolder() / "Sounds").string() : current);
    dialog.Flags(kOpenFlags);
    dialog.ShowOpen();
    if (!dialog.CancelError())
        txtWav->setText(qs(dialog.FileName()));
    MarkChanged();
}

void frmOptions::cmdTest_Click()
{
    if (engine::clsWndUtils* utils = engine_.moWndUtils())
        utils->PlayDefinedSound(utf8(txtWav->text()));
}

void frmOptions::cmdApply_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    QCoreApplication::processEvents();
    ApplySettings();
    setHoverEnabled(cmdApply, false);
    if (engine_.EngineState()) {
        engine_.EngineState(false);
        engine_.EngineState(true);
    }
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmOptions::write(const char* key, bool value) const
{
    write(key, std::string(value ? "True" : "False"));
}

void frmOptions::write(const char* key, const std::string& value) const
{
    common::clsIni ini;
    ini.FileName(engine::settingsFilePath(engine_.ProgramFolder()).string());
    ini.FileWrite("General", key, value);
}

void frmOptions::ApplySettings()
{
    engine::EngineSettings& s = engine_.Settings();
    write("SpeakerSound", chkSound->isChecked());
    write("SoundType", optBeeper->isChecked());
    s.SoundFile = utf8(txtWav->text());
    write("SoundFile", s.SoundFile);
    ApplyLanguage();
    write("LogPopups", chkNoPopLog->isChecked());
    engine_.ShowHideTerminatedList(chkNoPopLog->isChecked());
    write("ShowFlash", chkFlash->isChecked());
    write("StartMode", !chkStrict->isChecked());
    write("Silent", chkSilent->isChecked());
    write("FloatingAds", chkFloating->isChecked());
    write("NavigateAssistant", chkAssistant->isChecked());
    s.Tray = chkTray->isChecked();
    write("Tray", s.Tray);
    if (s.Tray)
        engine_.DestroyTrayIcon();
    else
        engine_.CreateTrayIcon();
    write("Lock", chkLock->isChecked());
    s.HomePage = utf8(txtHomePage->text());
    write("HomePage", s.HomePage);
    engine_.SetHomePage(s.HomePage);
    if (readings_.messenger) {
        s.MessengerStop = !chkMessenger->isChecked();
        write("MessengerStop", s.MessengerStop);
        engine_.TryToStartStopMessenger(chkMessenger->isChecked());
    }
    write("LoadAtStartup", chkLoadAtStartUp->isChecked());
    engine_.AutoStart(chkLoadAtStartUp->isChecked());
    SetAnimations();
    SetFlash();
    SetPageTransitions();
    SetBackGroundSounds();
}

void frmOptions::ApplyLanguage()
{
    const QListWidgetItem* item = lstLanguages->mcListBox->currentItem();
    if (!item || !item->isSelected() || !langPack_)
        return;
    const std::string language = utf8(item->text());
    if (!langPack_->ReadLangPack(language))
        return; // the old texts stay, and so does the setting
    write("Language", language);
    engine_.Settings().Language = language;
    langPack_->SetLanguage(this);
    langPack_->SetLanguage(&owner_, com::Variant(true));
    if (const com::Ref<com::Dispatch>& siteManager = engine_.SiteManager())
        engine::ignoreBrowserErrors(
            [&] { com::callMember(siteManager, "setlangpack", com::Variant(langPack_->LangPack())); });
}

namespace {

// Writes the option's "CheckedValue" or "UncheckedValue" into the browser's switch.
void setSwitch(const char* optionKey, const char* valueName, bool on)
{
    common::clsSmartReg reg;
    const std::string value =
        reg.ReturnREgistryValue(HKEY_LOCAL_MACHINE, optionKey, on ? keys::kCheckedValue : keys::kUncheckedValue);
    reg.SetValue(HKEY_CURRENT_USER, keys::kMainKey, valueName, value);
}

} // namespace

void frmOptions::SetAnimations()
{
    if (readings_.animations)
        setSwitch(keys::kAnimationsOption, keys::kPlayAnimations, chkAnimations->isChecked());
}

void frmOptions::SetBackGroundSounds()
{
    if (readings_.backgroundSounds)
        setSwitch(keys::kSoundsOption, keys::kPlayBackgroundSounds, chkBackground->isChecked());
}

void frmOptions::SetPageTransitions()
{
    if (readings_.pageTransitions)
        common::clsSmartReg().SetDWordValue(HKEY_CURRENT_USER, keys::kMainKey, keys::kPageTransitions,
                                            chkTransitions->isChecked() ? 1 : 0);
}

void frmOptions::SetFlash()
{
    if (!readings_.flash)
        return;
    const std::string key = keys::kActiveXCompatibilityKey + engine_.ReadFlashClassIDs();
    common::clsSmartReg reg;
    if (chkFlashAnim->isChecked()) {
        reg.DeleteRegValue(HKEY_LOCAL_MACHINE, key, keys::kCompatibilityFlags);
        return;
    }
    reg.CreateKey(HKEY_LOCAL_MACHINE, "", key);
    reg.SetDWordValue(HKEY_LOCAL_MACHINE, key, keys::kCompatibilityFlags, static_cast<std::int32_t>(keys::kKillBit));
}

} // namespace pel::app
