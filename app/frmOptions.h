#pragma once

#include "app/OptionReadings.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace pel::common {
class clsLangPack;
}
namespace pel::controls {
class FXPanel;
class HoverControl;
class ListBoxEx;
} // namespace pel::controls
namespace pel::engine {
class clsMain;
}

namespace pel::app {

class frmMain;

// The options dialog: the engine's settings, four browser options kept in the
// registry, the Messenger service and the language. Ten of its controls change
// the running program at once; Apply writes every option to "pel.ini", applies
// it to the program and the browser and restarts the engine when it is on.
// Close writes nothing.
//
// What cannot be read (a registry value, a Flash class identifier or a service
// that does not exist) leaves its control as it is and disabled, and Apply
// writes nothing for it. A chosen language is written to the settings only once
// its pack has loaded.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 9675;
    static constexpr int kClientHeight = 5430;

    // `langPack` (may be null) is the program's language pack, which a chosen
    // language is loaded into.
    frmOptions(frmMain& owner, engine::clsMain& engine, common::clsLangPack* langPack);

    const OptionReadings& readings() const { return readings_; }

    void cmdBrowse_Click();
    void cmdTest_Click();
    void cmdApply_Click();

    controls::FXPanel* pnlGeneral = nullptr;
    QLabel* lblGeneral = nullptr;
    controls::FXPanel* pnlGeneralBox = nullptr;
    QCheckBox* chkStrict = nullptr;
    QCheckBox* chkLoadAtStartUp = nullptr;
    QCheckBox* chkFlash = nullptr;
    QCheckBox* chkTray = nullptr;
    QCheckBox* chkAssistant = nullptr;
    QCheckBox* chkNoPopLog = nullptr;
    controls::FXPanel* pnlSound = nullptr;
    QLabel* lblSound = nullptr;
    controls::FXPanel* pnlSoundBox = nullptr;
    QCheckBox* chkSound = nullptr;
    QRadioButton* optBeeper = nullptr;
    QRadioButton* optWav = nullptr;
    QLineEdit* txtWav = nullptr;
    controls::HoverControl* cmdBrowse = nullptr;
    controls::HoverControl* cmdTest = nullptr;
    controls::FXPanel* pnlLanguage = nullptr;
    QLabel* lblLanguage = nullptr;
    controls::ListBoxEx* lstLanguages = nullptr;
    controls::FXPanel* pnlBrowsing = nullptr;
    QLabel* lblBrowsing = nullptr;
    controls::FXPanel* pnlBrowsingBox = nullptr;
    QCheckBox* chkSilent = nullptr;
    QCheckBox* chkLock = nullptr;
    QLineEdit* txtHomePage = nullptr;
    QCheckBox* chkAnimations = nullptr;
    QCheckBox* chkFlashAnim = nullptr;
    QCheckBox* chkBackground = nullptr;
    QCheckBox* chkTransitions = nullptr;
    QCheckBox* chkMessenger = nullptr;
    QCheckBox* chkFloating = nullptr;
    controls::HoverControl* cmdApply = nullptr;
    controls::HoverControl* cmdClose = nullptr;

private:
    void connectHandlers();
    void LoadSettings();
    void FillLanguageList();
    void MarkChanged();
    void ApplySettings();
    void ApplyLanguage();
    void SetAnimations();
    void SetBackGroundSounds();
    void SetPageTransitions();
    void SetFlash();
    void showLockLook();
    void showSoundLook();
    void write(const char* key, bool value) const;
    void write(const char* key, const std::string& value) const;

    frmMain& owner_;
    engine::clsMain& engine_;
    common::clsLangPack* langPack_ = nullptr;
    OptionReadings readings_;
};

} // namespace pel::app
