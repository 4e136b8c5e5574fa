#include "app/frmNaviError.h"

#include "app/LinkLabel.h"
#include "app/MainUi.h"
#include "app/frmMain.h"
#include "common/settings/clsIni.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "engine/BrowserErrors.h"
#include "engine/ProgramIcons.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <span>

namespace pel::app {

namespace {

QPointer<frmNaviError> g_assistant;

constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

frmNaviError::frmNaviError(frmMain& owner, engine::clsMain& engine)
    : QDialog(&owner, kFixedDialogFlags)
    , owner_(owner)
    , engine_(engine)
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setUpDialog(this, "frmNaviError", QStringLiteral("Tavro Navigate assistant"));
    setAttribute(Qt::WA_DeleteOnClose);
    const auto D = kDesignColour;
    const MainControlRow rows[] = {
        // clang-format off
        {"FXPanel1", K::Panel, nullptr, {0, 0, kClientWidth, kClientHeight}, "", kNoText, kWhite, into(FXPanel1)},
        {"Picture1", K::Picture, "FXPanel1", {120, 120, 480, 480}, "", kNoText, D, into(Picture1)},
        {"lblURL_Info", K::Label, "FXPanel1", {720, 120, 5700, 240}, "Unable to navigate to URL:", 186, D, into(lblURL_Info)},
        {"lblURL", K::Label, "FXPanel1", {720, 390, 5775, 255}, "", kNoText, D, into(lblURL)},
        {"Label4", K::Label, "FXPanel1", {720, 690, 5775, 255}, "Requested resource is not found", 187, D, into(Label4)},
        {"Label3", K::Label, "FXPanel1", {720, 1005, 5775, 420}, "Check also that the address is not blocked using via hosts file (click open hosts manager)", 191, D, into(Label3)},
        {"pnlTerminated_host", K::Panel, "FXPanel1", {120, 1530, 6375, 1665}, "", kNoText, kWhite, into(pnlTerminated_host)},
        {"lclActiveBrowsers", K::Label, "pnlTerminated_host", {90, 45, 3000, 240}, "Last visited URLs", 188, D, into(lclActiveBrowsers)},
        {"lstTerminated", K::List, "pnlTerminated_host", {60, 330, 6255, 1275}, "", kNoText, D, into(lstTerminated)},
        {"cmdSurf", K::HoverButton, "pnlTerminated_host", {4260, 30, 960, 255}, "Surf", 24, D, into(cmdSurf)},
        {"cmdClear", K::HoverButton, "pnlTerminated_host", {5355, 30, 960, 255}, "Clear", 26, D, into(cmdClear)},
        {"chkDont", K::CheckBox, "FXPanel1", {120, 3345, 3300, 285}, "&Don't show this dialog again", 190, D, into(chkDont)},
        {"cmdHosts", K::HoverButton, "FXPanel1", {3510, 3330, 1740, 330}, "Open Hosts editor", 189, D, into(cmdHosts)},
        {"cmdClose", K::HoverButton, "FXPanel1", {5340, 3330, 1155, 330}, "Close", 47, D, into(cmdClose)},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    FXPanel1->setBorderStyle(1);
    FXPanel1->setDarkBorder(0x404040);
    for (QLabel* label : {lblURL, Label4}) {
        label->setStyleSheet(QStringLiteral("QLabel { background: #e0e0e0; font-weight: bold; }"));
        label->setAutoFillBackground(true);
    }
    Label3->setWordWrap(true);
    LinkLabel::attach(lblURL, [this] { lblURL_Click(); });
    Picture1->setPixmap(engine::programIcon(engine::kIconEngineOn).pixmap(tw(480), tw(480)));
    Picture1->setAutoFillBackground(false);
    setFixedSize(tw(kClientWidth), tw(kClientHeight));

    connect(cmdSurf, &controls::HoverControl::Click, this, &frmNaviError::cmdSurf_Click);
    connect(lstTerminated, &controls::ListBoxEx::DblClick, this, &frmNaviError::cmdSurf_Click);
    connect(cmdHosts, &controls::HoverControl::Click, this, &frmNaviError::cmdHosts_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &frmNaviError::cmdClose_Click);
    // cmdClear does nothing.

    // Load.
    owner_.translate(this);
}

frmNaviError* frmNaviError::current()
{
    return g_assistant;
}

frmNaviError* frmNaviError::ShowDialog(frmMain& owner, engine::clsMain& engine, platform::WindowHandle hWnd,
                                       const std::string& url, const std::string& statusCode,
                                       const std::vector<std::string>& history)
{
    if (g_assistant)
        delete g_assistant.data();
    auto* assistant = new frmNaviError(owner, engine);
    assistant->hWnd_ = hWnd;
    assistant->url_ = url;
    assistant->statusCode_ = statusCode;
    if (!assistant->PlaceAndShow()) {
        delete assistant;
        return nullptr;
    }
    assistant->FillVisitedList(history);
    assistant->lblURL->setText(qs(url));
    g_assistant = assistant;
    return assistant;
}

bool frmNaviError::PlaceAndShow()
{
    platform::Desktop& d = platform::desktop();
    const platform::Rect r = d.windowRect(hWnd_);
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0)
        return false; // the browser window is gone
    // Below the browser's top edge, centred on it.
    move(r.left + r.width() / 2 - width() / 2, r.top + tw(kBelowBrowserTop));
    show();
    if (engine::clsWndUtils* utils = owner_.engineWindowUtils())
        utils->MakeTopMost(d.handleOf(this));
    return true;
}

void frmNaviError::FillVisitedList(const std::vector<std::string>& history)
{
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (!it->empty())
            lstTerminated->mcListBox->addItem(qs(*it));
}

void frmNaviError::cmdSurf_Click()
{
    const QListWidgetItem* item = lstTerminated->mcListBox->currentItem();
    if (!item || !item->isSelected())
        return;
    engine::clsWndUtils* utils = owner_.engineWindowUtils();
    if (!utils)
        return;
    const std::string address = utf8(item->text());
    engine::ignoreBrowserErrors([&] {
        if (const platform::BrowserPtr browser = utils->GetIEByHwnd(hWnd_))
            browser->navigate2(address);
    });
}

void frmNaviError::cmdHosts_Click()
{
    owner_.MnuHost_Click();
    close();
}

void frmNaviError::cmdClose_Click()
{
    if (chkDont->isChecked())
        DisableAssistant();
    close();
}

void frmNaviError::DisableAssistant()
{
    common::clsIni ini;
    ini.FileName(engine::settingsFilePath(engine_.ProgramFolder()).string());
    ini.FileWrite("General", "NavigateAssistant", "False");
    engine_.Settings().NavigateAssistant = false;
}

void frmNaviError::lblURL_Click()
{
    platform::MsgBox(url_, platform::vbOKOnly, kProgramTitle);
}

} // namespace pel::app
