#include "plugins/sitemanager/frmManMain.h"

#include "plugins/sitemanager/DumpStore.h"
#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/ModuleState.h"
#include "plugins/sitemanager/PasswordCheck.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteGrid.h"
#include "plugins/sitemanager/SiteManUi.h"
#include "plugins/sitemanager/SiteManWindows.h"
#include "plugins/sitemanager/clsSiteMan.h"
#include "plugins/sitemanager/frmSitemanEdit.h"

#include "common/langpack/clsLangPack.h"
#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "controls/vbalImageList.h"
#include "platform/ui/MessageBox.h"
#include "plugins/shared/PluginSupport.h"
#include "plugins/shared/WindowDesign.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

namespace pel::siteman {

namespace {

constexpr int kClientWidth = 8745;
constexpr int kClientHeight = 3405;
constexpr std::uint32_t kFrameColor = 0xC0A060;
constexpr std::uint32_t kGroundColor = 0xDEDEBD;
// The maker's web site of the two help commands.
constexpr char kMakerSite[] = "http://www.tavro-pelmora.example/PEL";

int px(int twips)
{
    return controls::twipsToPixels(twips);
}

} // namespace

frmManMain::frmManMain(QWidget* parent)
    : QMainWindow(parent)
    , siteMan_(com::makeRef<clsSiteMan>())
{
    setObjectName(QStringLiteral("frmManMain"));
    setWindowTitle(QStringLiteral(" ") + QString::fromLatin1(kBoxTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    buildMenus();
    resize(centralWidget()->size() + QSize(0, menuBar()->sizeHint().height()));
    Form_Load();
}

frmManMain::~frmManMain() = default;

void frmManMain::buildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    setClientArea(client, kClientWidth, kClientHeight, false);
    client->setMinimumSize(px(5000), px(2400));

    using K = SiteKind;
    using controls::into;
    constexpr int none = controls::kNoText;
    // The label keeps its own caption: the pack's text 900 is the File menu's.
    const SiteControlRow rows[] = {
        {"Image1", K::Picture, nullptr, {300, 120, 900, 900}, "", none, 0, into(Image1)},
        {"cmdView", K::SkinButton, nullptr, {120, 1140, 1320, 420}, "View", 921, 0, into(cmdView)},
        {"cmdSurfAndFill",
         K::SkinButton,
         nullptr,
         {120, 1620, 1320, 420},
         "Surf and fill",
         922,
         0,
         into(cmdSurfAndFill)},
        {"pnlMain", K::Panel, nullptr, {1560, 60, 7155, 2990}, "", none, 0, into(pnlMain)},
        {"pnlGridBase", K::Panel, "pnlMain", {45, 45, 7050, 2900}, "", none, 0, into(pnlGridBase)},
        {"lblSiteList",
         K::Label,
         "pnlGridBase",
         {60, 60, 3600, 255},
         "List of saved sites",
         none,
         0,
         into(lblSiteList)},
        {"cmdAdd", K::HoverButton, "pnlGridBase", {3960, 15, 960, 300}, "Add", 46, 0, into(cmdAdd)},
        {"cmdEdit", K::HoverButton, "pnlGridBase", {4980, 15, 960, 300}, "Edit", 50, 0, into(cmdEdit)},
        {"cmdRemove", K::HoverButton, "pnlGridBase", {6000, 15, 960, 300}, "Remove", 51, 0, into(cmdRemove)},
        {"grdDumps", K::Grid, "pnlGridBase", {15, 330, 7025, 2575}, "", none, 0, into(grdDumps)},
        {"pnlInfo", K::Panel, nullptr, {1560, 3060, 7155, 285}, "", none, 0, into(pnlInfo)},
    };
    buildSiteControls(client, rows);
    pnlMain->setBackColor(kFrameColor);
    pnlGridBase->setBackColor(kGroundColor);
    for (controls::HoverControl* button : {cmdAdd, cmdEdit, cmdRemove})
        button->setBackColor(kGroundColor);
    pnlInfo->setBorderStyle(1);
    pnlInfo->setBackColor(0xF0F0F0);
    pelImage1 = new controls::vbalImageList(this);
    pelImage1->setObjectName(QStringLiteral("pelImage1"));
}

void frmManMain::buildMenus()
{
    auto menu = [this](const char* name, const char* caption, int number) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        common::SetHelpContextID(m, number);
        return m;
    };
    auto item = [this](QMenu* in, const char* name, const char* caption, int number, QKeySequence key,
                       void (frmManMain::*handler)()) {
        QAction* a = in->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        common::SetHelpContextID(a, number);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    mnuFile = menu("mnuFile", "&File", 900);
    mnuImport = item(mnuFile, "mnuImport", "Import site info", 902, QKeySequence(QStringLiteral("Ctrl+I")),
                     &frmManMain::mnuImport_Click);
    mnuExport = item(mnuFile, "mnuExport", "Export Site info", 901, QKeySequence(QStringLiteral("Ctrl+E")),
                     &frmManMain::mnuExport_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("sepa1"));
    mnuQuit = mnuFile->addAction(QStringLiteral("Quit"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    mnuQuit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    common::SetHelpContextID(mnuQuit, 903);
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);

    mnuTools = menu("mnuTools", "&Tools", 5);
    mnuAdd = item(mnuTools, "mnuAdd", "Add", 46, QKeySequence(QStringLiteral("Ctrl+N")), &frmManMain::cmdAdd_Click);
    mnuEdit = item(mnuTools, "mnuEdit", "Edit", 50, QKeySequence(Qt::Key_F2), &frmManMain::cmdEdit_Click);
    mnuRemove =
        item(mnuTools, "mnuRemove", "Remove", 51, QKeySequence(QKeySequence::Delete), &frmManMain::cmdRemove_Click);
    mnuTools->addSeparator()->setObjectName(QStringLiteral("Sepis"));
    mnuMaster = item(mnuTools, "mnuMaster", "Set master password", 983, QKeySequence(QStringLiteral("Ctrl+M")),
                     &frmManMain::mnuMaster_Click);

    mnuHelp = menu("mnuHelp", "&Help", 9);
    mnuSupport = item(mnuHelp, "mnuSupport", "Surf to support site", 11, QKeySequence(QKeySequence::HelpContents),
                      &frmManMain::mnuSupport_Click);
    mnuVersions =
        item(mnuHelp, "mnuVersions", "Check for newer versions", 12, QKeySequence(), &frmManMain::mnuVersions_Click);
}

void frmManMain::Form_Load()
{
    connect(grdDumps, &controls::vbalGrid::ColumnClick, this, &frmManMain::grdDumps_ColumnClick);
    connect(grdDumps, &controls::vbalGrid::SelectionChange, this, &frmManMain::grdDumps_SelectionChange);
    connect(grdDumps, &controls::vbalGrid::DblClick, this, &frmManMain::cmdView_Click);
    connect(cmdView, &controls::ButtonEx::Click, this, &frmManMain::cmdView_Click);
    connect(cmdSurfAndFill, &controls::ButtonEx::Click, this, &frmManMain::cmdSurfAndFill_Click);
    connect(cmdAdd, &controls::HoverControl::Click, this, &frmManMain::cmdAdd_Click);
    connect(cmdEdit, &controls::HoverControl::Click, this, &frmManMain::cmdEdit_Click);
    connect(cmdRemove, &controls::HoverControl::Click, this, &frmManMain::cmdRemove_Click);
    // The window sees the keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        if (!qobject_cast<QMenu*>(child))
            child->installEventFilter(this);

    plugins::CenterForm(this);
    move(pos() + QPoint(-px(300), px(160)));
    common::g_LangPack().SetLanguage(this, com::Variant(true));
    SiteGrid::define(*grdDumps, *pelImage1, 976);
    setSelectionCommands(false);
}

void frmManMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!activated_) { // the first time the window comes up
        activated_ = true;
        Form_Activate();
    }
}

void frmManMain::Form_Activate()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RefreshGrid();
    QApplication::restoreOverrideCursor();
    grdDumps_ColumnClick(SiteGrid::Title);
    grdDumps->view()->setFocus();
}

bool frmManMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdView_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void frmManMain::RefreshGrid()
{
    const std::optional<std::vector<std::string>> files =
        SiteDumps::filesToArray((DumpStore::folder() / "*.pmc").string(), false);
    grdDumps->clear();
    utf8OnlyDumps_.clear();
    int row = 1;
    for (std::size_t i = 1; files && i < files->size(); ++i) {
        std::string path = (*files)[i];
        bool utf8Only = false;
        const std::string info = SiteDumps::dumpInfo(path, false, SiteDumps::Unreadable::ShowBox, &utf8Only);
        if (info.empty())
            continue;
        SiteGrid::writeRow(*grdDumps, row++, SiteInfo::fromText(info), path);
        if (utf8Only)
            utf8OnlyDumps_.insert(path);
    }
    grdDumps_SelectionChange();
}

void frmManMain::grdDumps_ColumnClick(int column)
{
    SiteGrid::sortByHeader(*grdDumps, column, sortOrders_);
}

void frmManMain::setSelectionCommands(bool on)
{
    plugins::setButtonEnabled(cmdRemove, on);
    plugins::setButtonEnabled(cmdEdit, on);
    for (QAction* item : {mnuRemove, mnuEdit, mnuExport})
        item->setEnabled(on);
}

void frmManMain::grdDumps_SelectionChange()
{
    setSelectionCommands(grdDumps->selectedRow() != 0);
    // A site with characters beyond Windows-1252 is stored in UTF-8: say that
    // the other programs of the format cannot read its file.
    pnlInfo->setCaption(utf8OnlyDumps_.contains(selectedPath()) ? QString::fromUtf8(kUtf8OnlyNote) : QString());
}

std::string frmManMain::selectedPath() const
{
    const int row = grdDumps->selectedRow();
    return row == 0 ? std::string() : utf8(grdDumps->cellText(row, SiteGrid::Path));
}

std::string frmManMain::selectedUnlockedPath() const
{
    const std::string path = selectedPath();
    bool status = false;
    if (path.empty() || !PasswordCheck::CheckPassword(path, status))
        return {};
    return path;
}

std::string frmManMain::selectedTitle() const
{
    const int row = grdDumps->selectedRow();
    return row == 0 ? std::string() : utf8(grdDumps->cellText(row, SiteGrid::Title));
}

void frmManMain::showEditor(bool readOnly)
{
    const std::string path = selectedPath();
    if (path.empty())
        return;
    if (!editor_)
        editor_ = new frmSitemanEdit(this);
    editor_->ShowEditForm(path, readOnly);
    delete editor_;
    if (!readOnly)
        RefreshGrid();
}

void frmManMain::cmdView_Click()
{
    showEditor(true);
}

void frmManMain::cmdEdit_Click()
{
    showEditor(false);
}

void frmManMain::cmdRemove_Click()
{
    const std::string path = selectedUnlockedPath();
    if (path.empty())
        return;
    const int answer =
        platform::MsgBox(LangText(923) + " (" + selectedTitle() + ")", platform::vbYesNoCancel, kBoxTitle);
    if (answer != platform::vbYes)
        return;
    plugins::setButtonEnabled(cmdRemove, false);
    mnuRemove->setEnabled(false);
    SiteDumps::deleteDump(path);
    RefreshGrid();
    plugins::setButtonEnabled(cmdEdit, false);
    ReloadHostAliases();
}

void frmManMain::cmdSurfAndFill_Click()
{
    const std::string path = selectedUnlockedPath();
    if (path.empty())
        return;
    com::Variant url = utf8(grdDumps->cellText(grdDumps->selectedRow(), SiteGrid::Url));
    com::Variant dump = path;
    siteMan_->call("OpenAndFillIE", com::byRef(url), com::byRef(dump));
}

void frmManMain::setSurfAndFillBusy(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    cmdSurfAndFill->setEnabled(!busy);
}

void frmManMain::cmdAdd_Click()
{
    if (SiteManWindows* windows = siteManWindows()) {
        windows->showAddNew();
        windows->unloadAddNew();
    }
    RefreshGrid();
}

void frmManMain::mnuExport_Click()
{
    // The copy leaves the site's passwords behind: it asks them as View does.
    const std::string path = selectedUnlockedPath();
    if (!path.empty())
        SiteDumps::exportDump(path, selectedTitle());
}

void frmManMain::mnuImport_Click()
{
    if (!SiteDumps::importDump())
        return;
    RefreshGrid();
    ReloadHostAliases();
}

void frmManMain::mnuMaster_Click()
{
    MasterPassword::SetMasterPasswordCommand();
}

void frmManMain::surf(const std::string& url)
{
    com::Variant address = url;
    siteMan_->call("Surf", com::byRef(address));
}

void frmManMain::mnuSupport_Click()
{
    surf(std::string(kMakerSite) + "/Supportpmc.htm#Fillbee");
}

void frmManMain::mnuVersions_Click()
{
    surf(kMakerSite);
}

void frmManMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (!pnlInfo)
        return;
    const QWidget* client = centralWidget();
    const int height = client->height() * controls::kDesignTwipsPerPixel;
    const int width = client->width() * controls::kDesignTwipsPerPixel;
    const int left = pnlMain->x() * controls::kDesignTwipsPerPixel;
    const int infoHeight = pnlInfo->height() * controls::kDesignTwipsPerPixel;
    const int mainWidth = width - left - 30;
    const int mainHeight = height - infoHeight - 130;
    pnlInfo->setGeometry(pnlMain->x(), px(height - 345), px(mainWidth), pnlInfo->height());
    pnlMain->resize(px(mainWidth), px(mainHeight));
    pnlGridBase->resize(px(mainWidth - 105), px(mainHeight - 90));
    grdDumps->resize(px(mainWidth - 130), px(mainHeight - 415));
}

void frmManMain::closeEvent(QCloseEvent* e)
{
    if (moduleState().busy) { // a page is being opened and filled
        e->ignore();
        return;
    }
    setWindowState(windowState() | Qt::WindowMinimized);
    moduleState().hostObject.reset();
    QMainWindow::closeEvent(e);
}

} // namespace pel::siteman
