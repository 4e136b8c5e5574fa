#include "app/frmMessenger.h"

#include "app/MainUi.h"
#include "app/frmMain.h"
#include "common/services/clsServices.h"
#include "common/settings/clsIni.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QThread>

#include <span>

namespace pel::app {

namespace {

constexpr std::uint32_t kFrameColour = 0xDC8764;
constexpr std::uint32_t kFieldColour = 0xFFCC99;
constexpr auto kQueryPause = std::chrono::milliseconds(100);

// What a final state text shows: the state line's text and which buttons work.
struct StateLook {
    const char* state;
    int textNumber;
    bool start;
    bool stop;
};
constexpr StateLook kLooks[] = {
    {"Stopped", 162, true, false},
    {"Running", 163, false, true},
    {"Paused", 164, true, false},
    {"Error", 165, false, false},
};

} // namespace

frmMessenger::frmMessenger(frmMain& owner, engine::clsMain& engine)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmMessenger", QString::fromUtf8(kProgramTitle));
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"FXPanel4", K::Panel, nullptr, {60, 60, 5280, 1905}, "", kNoText, kFrameColour, into(FXPanel4)},
        {"lclActiveBrowsers", K::Label, "FXPanel4", {90, 45, 5100, 240}, "Stop Messenger popups", 156, D, into(lclActiveBrowsers)},
        {"lblInfo1", K::Label, "FXPanel4", {90, 330, 5100, 855}, "You can disable Messenger popups by stopping Messenger service. Click Detect button to check if the Messenger service is running. Use Stop button to stop Messenger service (and popups).", 157, D, into(lblInfo1)},
        {"lblInfo2", K::Label, "FXPanel4", {90, 1230, 5100, 600}, "If you can't start Messenger service, it may be disabled. Please check the services via control panel.", 158, D, into(lblInfo2)},
        {"FXPanel1", K::Panel, nullptr, {60, 2025, 5280, 375}, "", kNoText, kFieldColour, into(FXPanel1)},
        {"chkAutoStop", K::CheckBox, "FXPanel1", {90, 45, 5100, 285}, "Stop messenger service &automatically at start", 193, D, into(chkAutoStop)},
        {"pnlInfo", K::ValuePanel, nullptr, {60, 2460, 5280, 300}, "", 112, 0xFFFFFF, into(pnlInfo)},
        {"cmdDetect", K::HoverButton, nullptr, {60, 2850, 1020, 330}, "Detect", 159, D, into(cmdDetect)},
        {"cmdStart", K::HoverButton, nullptr, {1140, 2850, 1020, 330}, "Start", 160, D, into(cmdStart)},
        {"cmdStop", K::HoverButton, nullptr, {2220, 2850, 1020, 330}, "Stop", 161, D, into(cmdStop)},
        {"cmdClose", K::HoverButton, nullptr, {4320, 2850, 1020, 330}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    lclActiveBrowsers->setStyleSheet(QStringLiteral("font-weight: bold;"));
    for (QLabel* label : {lblInfo1, lblInfo2})
        label->setWordWrap(true);
    for (controls::HoverControl* button : {cmdDetect, cmdStart, cmdStop})
        setHoverEnabled(button, false);
    setFixedSize(tw(kClientWidth), tw(kClientHeight));

    connect(cmdDetect, &controls::HoverControl::Click, this, &frmMessenger::DetectState);
    connect(cmdStart, &controls::HoverControl::Click, this, &frmMessenger::cmdStart_Click);
    connect(cmdStop, &controls::HoverControl::Click, this, &frmMessenger::cmdStop_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QDialog::reject);

    // Load.
    owner_.translate(this);
    engine::CenterForm(*this);
}

void frmMessenger::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    DetectState();
    chkAutoStop->setChecked(engine_.Settings().MessengerStop);
    connect(chkAutoStop, &QCheckBox::toggled, this, &frmMessenger::chkAutoStop_Click);
}

void frmMessenger::DetectState()
{
    const auto began = std::chrono::steady_clock::now();
    setEnabled(false);
    QCoreApplication::processEvents();
    common::clsServices services;
    std::string state = services.ServiceStatus("", kService);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (state.find("Pending") != std::string::npos && std::chrono::steady_clock::now() - began < pendingWait_) {
        QThread::msleep(static_cast<unsigned long>(kQueryPause.count()));
        state = services.ServiceStatus("", kService);
        QCoreApplication::processEvents();
    }
    for (const StateLook& look : kLooks) {
        if (state != look.state)
            continue;
        pnlInfo->setCaption(qs(owner_.langText(look.textNumber)));
        setHoverEnabled(cmdStart, look.start);
        setHoverEnabled(cmdStop, look.stop);
        setHoverEnabled(cmdDetect, true);
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    QCoreApplication::processEvents();
}

void frmMessenger::cmdStart_Click()
{
    common::clsServices().ServiceStart("", kService);
    DetectState();
}

void frmMessenger::cmdStop_Click()
{
    common::clsServices().ServiceStop("", kService);
    DetectState();
}

void frmMessenger::chkAutoStop_Click(bool ticked)
{
    engine_.Settings().MessengerStop = ticked;
    common::clsIni ini;
    ini.FileName(engine::settingsFilePath(engine_.ProgramFolder()).string());
    ini.FileWrite("General", "MessengerStop", ticked ? "True" : "False");
}

} // namespace pel::app
