/*
 * Runs the main window over one hosts file held in a clsHosts model. The page list and the find
 * list show row texts, and each entry carries its model row index under Qt::UserRole; edits and
 * removals go from a selected entry through that index to the model, and the lists are then
 * refreshed. Inserting rows or removing duplicates renumbers the rows, so both end in
 * ShowRenumberedRows, which redraws the page and empties the find list. Opening a file passes its
 * outcome to setLoadedControls, which switches the commands that need a loaded file.
 */
#include "hostseditor/frmHosts.h"

#include "common/dialogs/clsOpenSave.h"
#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "hostseditor/HostsUi.h"
#include "hostseditor/frmComment.h"
#include "hostseditor/frmEdit.h"
#include "platform/desktop/FormFrame.h"
#include "platform/shell/SystemFiles.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include <filesystem>

namespace fs = std::filesystem;

namespace pel::hosts {

namespace {

using controls::into;

constexpr std::uint32_t kButtonColor = 0xFFC0C0;
constexpr std::uint32_t kHostTabColor = 0xDEDEBD;
constexpr std::uint32_t kFindTabColor = 0xEEEEDD;
// Has to stay negative: callers recognise a missing entry by testing for a row below 0.
constexpr int kNoEntry = -1000;

// The hourglass over the program while the object lives, when asked for, or until
// end() (before a message box, which is answered with the normal pointer).
class WaitCursor {
public:
    explicit WaitCursor(bool on)
        : on_(on)
    {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { end(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    void end()
    {
        // Qt keeps override cursors on a stack, so each restore must match one set. Clearing on_
        // makes the destructor do nothing after an explicit end(), instead of popping a cursor
        // that someone else set.
        if (on_)
            QApplication::restoreOverrideCursor();
        on_ = false;
    }

private:
    bool on_;
};

QAction* addItem(QMenu* menu, const char* name, const char* caption, int textNumber)
{
    // The menu owns the action it creates, so the returned pointer must not be deleted and is
    // valid as long as the menu lives.
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    common::SetHelpContextID(action, textNumber);
    return action;
}

// The whole rows of `list` that are selected, with the row index each carries.
std::vector<int> selectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return rows;
}

QListWidgetItem* entryOfRow(const QListWidget* list, int row)
{
    // Null is a normal result, because the page list holds just a part of the rows; callers test
    // for it.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == row)
            return list->item(i);
    return nullptr;
}

void addEntry(QListWidget* list, std::string_view text, int row)
{
    // Created without a parent; addItem hands it to the list, which deletes it on clear(). The row
    // index is set first, so no entry is ever in a list without one.
    auto* item = new QListWidgetItem(listText(text));
    item->setData(Qt::UserRole, row);
    list->addItem(item);
}

} // namespace

frmHosts::frmHosts(QWidget* parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmHosts"));
    setWindowTitle(QStringLiteral("Tavro Hosts editor"));
    hosts_.SetPageSize(clsHosts::kDefaultPageSize);
    buildMenus();
    buildControls();

    // Load: the host-list page in front, the texts of the language pack, centred.
    ShowTabPage(0);
    common::g_LangPack().SetMainWindow(this);
    common::g_LangPack().SetLanguage(this, com::Variant(true));
    // Measured after the texts are in place. The client area has a fixed size, and the layout adds
    // the menu bar to it.
    adjustSize();
    setFixedSize(sizeHint());
    // Moves the window's centre onto the screen's centre: on a 1920 by 1080 screen at the origin
    // the centre is (959, 539), and a window of 522 by 400 has its own at (260, 199), so it goes
    // to (699, 340).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // No file is loaded yet, so just opening a file and quitting remain available in the menus.
    setLoadedControls(false);
}

frmHosts::~frmHosts() = default;

void frmHosts::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    common::SetHelpContextID(mnuFile, 110);
    mnuOpen = addItem(mnuFile, "mnuOpen", "&Open", 400);
    mnuOpenActive = addItem(mnuFile, "mnuOpenActive", "Open active list", 401);
    mnuSave = addItem(mnuFile, "mnuSave", "&Save as...", 402);
    mnuSaveActive = addItem(mnuFile, "mnuSaveActive", "Save as active", 403);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("sepis1"));
    mnuQuit = addItem(mnuFile, "mnuQuit", "&Quit program", 404);

    mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    common::SetHelpContextID(mnuTools, 5);
    mnuAdd = addItem(mnuTools, "mnuAdd", "&Add", 405);
    mnuEdit = addItem(mnuTools, "mnuEdit", "&Edit", 406);
    mnuRemove = addItem(mnuTools, "mnuRemove", "&Remove", 407);
    mnuAddComment = addItem(mnuTools, "mnuAddComment", "Add comment", 408);
    mnuBlanco = addItem(mnuTools, "mnuBlanco", "&Add blanco line", 409);
    mnuTools->addSeparator()->setObjectName(QStringLiteral("sepis2"));
    mnuNotepad = addItem(mnuTools, "mnuNotepad", "Open with notepad", 410);
    mnuFormat = addItem(mnuTools, "mnuFormat", "Remove duplicates", 411);

    connect(mnuOpen, &QAction::triggered, this, &frmHosts::mnuOpen_Click);
    connect(mnuOpenActive, &QAction::triggered, this, &frmHosts::mnuOpenActive_Click);
    connect(mnuSave, &QAction::triggered, this, &frmHosts::mnuSave_Click);
    connect(mnuSaveActive, &QAction::triggered, this, &frmHosts::mnuSaveActive_Click);
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);
    // The menu acts on the tab on show.
    connect(mnuAdd, &QAction::triggered, this,
            [this] { EditRow(activeTab_ == 0 ? Source::Page : Source::FindList, "ADD"); });
    connect(mnuEdit, &QAction::triggered, this,
            [this] { EditRow(activeTab_ == 0 ? Source::Page : Source::FindList, "EDIT"); });
    connect(mnuRemove, &QAction::triggered, this, [this] {
        // On the find tab the removal goes through the button's handler, which also repeats the
        // search so that the removed rows leave the list.
        if (activeTab_ == 0)
            RemoveSelected(lstHosts);
        else
            cmdRemoveZone_Click();
    });
    connect(mnuAddComment, &QAction::triggered, this, &frmHosts::mnuAddComment_Click);
    connect(mnuBlanco, &QAction::triggered, this, &frmHosts::mnuBlanco_Click);
    connect(mnuNotepad, &QAction::triggered, this, &frmHosts::mnuNotepad_Click);
    connect(mnuFormat, &QAction::triggered, this, &frmHosts::mnuFormat_Click);
}

void frmHosts::buildControls()
{
    auto* client = new QWidget(this);
    client->setFixedSize(tw(7830), tw(5655));
    // A plain child widget does not paint its own background by default, so the white palette set
    // below would not show without this.
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);
    setCentralWidget(client);

    using K = HostsKind;
    constexpr int none = controls::kNoText;
    // Name, kind, parent, twips, caption, text number, colour, member.
    const HostsControlRow rows[] = {
        {"FXPanel2", K::Panel, nullptr, {0, 0, 7830, 5205}, "", none, 0xFFFFFF, into(FXPanel2)},
        {"pnlTab1_0", K::Panel, "FXPanel2", {120, 45, 1500, 390}, "Host list", 412, kHostTabColor, into(pnlTab1[0])},
        {"pnlTab1_1", K::Panel, "FXPanel2", {1680, 75, 1500, 390}, "Find", 413, kFindTabColor, into(pnlTab1[1])},
        {"pnlShadow", K::Panel, "FXPanel2", {180, 420, 7560, 4740}, "", none, 0x808080, into(pnlShadow)},
        // Host-list tab.
        {"pnlLayer1", K::Panel, "FXPanel2", {120, 360, 7560, 4740}, "", none, kHostTabColor, into(pnlLayer1)},
        {"lstHosts", K::List, "pnlLayer1", {60, 90, 7440, 3540}, "", none, 0, into(lstHosts)},
        {"scroll", K::ScrollBar, "pnlLayer1", {60, 3690, 7440, 270}, "", none, 0, into(scroll)},
        {"cmdAddHosts", K::Button, "pnlLayer1", {60, 4170, 1300, 420}, "Add", 405, kButtonColor, into(cmdAddHosts)},
        {"cmdEditHosts",
         K::Button,
         "pnlLayer1",
         {1420, 4170, 1300, 420},
         "Edit",
         406,
         kButtonColor,
         into(cmdEditHosts)},
        {"cmdRemoveHosts",
         K::Button,
         "pnlLayer1",
         {2780, 4170, 1300, 420},
         "Remove",
         407,
         kButtonColor,
         into(cmdRemoveHosts)},
        {"pnlHostsError", K::Panel, "pnlLayer1", {600, 1500, 6360, 480}, "", none, 0xC0C0FF, into(pnlHostsError)},
        // Find tab.
        {"pnlLayer2", K::Panel, "FXPanel2", {120, 360, 7560, 4740}, "", none, kFindTabColor, into(pnlLayer2)},
        {"lblFind", K::Label, "pnlLayer2", {60, 150, 1900, 240}, "Enter search key:", 414, 0, into(lblFind)},
        {"txtFind", K::TextBox, "pnlLayer2", {2000, 105, 4000, 330}, "", none, 0, into(txtFind)},
        {"cmdFind", K::Button, "pnlLayer2", {6100, 90, 1400, 360}, "Find", 415, kButtonColor, into(cmdFind)},
        {"lstFind", K::List, "pnlLayer2", {60, 540, 7440, 3420}, "", none, 0, into(lstFind)},
        {"cmdEditZone", K::Button, "pnlLayer2", {60, 4170, 1300, 420}, "Edit", 406, kButtonColor, into(cmdEditZone)},
        {"cmdRemoveZone",
         K::Button,
         "pnlLayer2",
         {1420, 4170, 1300, 420},
         "Remove",
         407,
         kButtonColor,
         into(cmdRemoveZone)},
        // Status line, and the progress of duplicate removal in its place.
        {"pnlInfo", K::Panel, nullptr, {0, 5205, 7830, 450}, "", none, kHostTabColor, into(pnlInfo)},
        {"pnlDuplo", K::Panel, nullptr, {0, 5205, 7830, 450}, "", none, kFindTabColor, into(pnlDuplo)},
        {"SegDuplo", K::Counter, "pnlDuplo", {6120, 0, 1650, 435}, "", none, 0, into(SegDuplo)},
    };
    // Creates the controls and fills the member pointers, which the rest of this method and every
    // handler use. In the table each parent stands above its children.
    buildHostsControls(client, rows);

    for (int i = 0; i < 2; ++i) {
        controls::FXPanel* head = pnlTab1[static_cast<size_t>(i)];
        head->setBorderStyle(1);
        // `i` is captured by value because the click comes long after the loop has ended.
        connect(head, &controls::FXPanel::Click, this, [this, i] { ActivateTab(i); });
    }
    lstHosts->setProperty(common::kTagProperty, QStringLiteral("PAGE"));
    // The filter sits on the inner list widget, the one that receives the key presses; eventFilter
    // compares against this same pointer.
    lstHosts->mcListBox->installEventFilter(this);
    // With tracking off, valueChanged comes when the slider is released and not at each step of a
    // drag, so a page of thousands of rows is not rebuilt over and over. The sliderMoved
    // connection below keeps the page number in the status line current meanwhile.
    scroll->setTracking(false);
    scroll->setRange(0, 0);
    pnlHostsError->setAlignment(controls::FXPanel::AlignCenter);
    pnlHostsError->hide();
    lstFind->setProperty(common::kTagProperty, QStringLiteral("FIND"));
    pnlInfo->setBorderStyle(1);
    pnlDuplo->setBorderStyle(1);
    pnlDuplo->hide();

    for (controls::HoverControl* button :
         {cmdAddHosts, cmdEditHosts, cmdRemoveHosts, cmdFind, cmdEditZone, cmdRemoveZone}) {
        button->setForeColor(0xFFFFFF);
        // The buttons and the find tab start disabled; setLoadedControls and Find enable them
        // later.
        setButtonEnabled(button, false);
    }
    txtFind->setEnabled(false);
    pnlTab1[1]->setEnabled(false);

    connect(cmdAddHosts, &controls::HoverControl::Click, this, [this] { EditRow(Source::Page, "ADD"); });
    connect(cmdEditHosts, &controls::HoverControl::Click, this, [this] { EditRow(Source::Page, "EDIT"); });
    connect(lstHosts, &controls::ListBoxEx::DblClick, this, [this] { EditRow(Source::Page, "EDIT"); });
    connect(cmdRemoveHosts, &controls::HoverControl::Click, this, [this] { RemoveSelected(lstHosts); });
    connect(cmdEditZone, &controls::HoverControl::Click, this, [this] { EditRow(Source::FindList, "EDIT"); });
    connect(lstFind, &controls::ListBoxEx::DblClick, this, [this] { EditRow(Source::FindList, "EDIT"); });
    connect(cmdRemoveZone, &controls::HoverControl::Click, this, &frmHosts::cmdRemoveZone_Click);
    connect(cmdFind, &controls::HoverControl::Click, this, &frmHosts::cmdFind_Click);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmHosts::cmdFind_Click);
    connect(scroll, &QScrollBar::valueChanged, this, &frmHosts::scroll_Change);
    connect(scroll, &QScrollBar::sliderMoved, this, [this] { ShowPageInfo(); });
    connect(lstHosts, &controls::ListBoxEx::MouseDown, this,
            [this](int button, int, float, float) { lstHosts_MouseDown(button); });
}

// --- Tabs -------------------------------------------------------------------

void frmHosts::ActivateTab(int index)
{
    // Any index other than 1 counts as 0, so activeTab_ is always a valid index into pnlTab1.
    activeTab_ = index == 1 ? 1 : 0;
    pnlShadow->setVisible(activeTab_ == 0);
    ShowTabPage(activeTab_);
    lstFind->setBackColor(pnlTab1[static_cast<size_t>(activeTab_)]->backColor());
    // Both tabs share one status line, so each switch rewrites it for the tab that comes to the
    // front.
    if (activeTab_ == 0) {
        ShowPageInfo();
    } else {
        txtFind->setFocus();
        ShowFindInfo();
        SetFindTabControls();
    }
}

// The page of tab `index` in front, with its head.
void frmHosts::ShowTabPage(int index)
{
    controls::FXPanel* active = pnlTab1[static_cast<size_t>(index)];
    controls::FXPanel* other = pnlTab1[static_cast<size_t>(1 - index)];
    controls::FXPanel* page = index == 0 ? pnlLayer1 : pnlLayer2;
    page->raise();
    // The other head stays behind the page just raised, so only the active head
    // joins its page. The active head opens into its page: the part of it that
    // lies over the page is left out, so its bottom line never crosses the page.
    active->move(active->x(), tw(45));
    other->move(other->x(), tw(75));
    active->raise();
    // The mask is in the head's own coordinates and depends on y(), so the move has to come first.
    // In design units the head starts at 45 and is 390 high, thus ending at 435, while the page
    // starts at 360: the top 315 stay visible and the lower 75 are cut.
    active->setMask(QRegion(0, 0, active->width(), page->y() - active->y()));
    // This head was the active one before and may still carry a mask; now the page itself covers
    // its lower part.
    other->clearMask();
}

// --- File menu ----------------------------------------------------------------

void frmHosts::mnuOpen_Click()
{
    // An empty path means that nothing was chosen: the loaded file, its rows and the find list all
    // stay as they are.
    const std::string path = OpenHostsFile();
    if (path.empty())
        return;
    // Emptied before loading, because its entries hold indices into the rows about to be replaced.
    ClearFindList();
    setLoadedControls(OpenHosts(path, false));
}

void frmHosts::mnuOpenActive_Click()
{
    ClearFindList();
    WriteInfo(langText(416));
    const bool loaded = OpenHosts(std::nullopt, true);
    // A failed load disables the commands again, even when another file was loaded before.
    setLoadedControls(loaded);
    if (loaded)
        ActivateTab(0);
}

void frmHosts::mnuSave_Click()
{
    const std::string path = ShowSaveDialog();
    if (!path.empty())
        SaveHosts(path);
}

void frmHosts::mnuSaveActive_Click()
{
    SaveHosts(std::nullopt);
}

// The folder the file dialogs start in: that of the file last chosen, while it
// exists, else that of the system hosts file.
std::string frmHosts::HostsFolder() const
{
    // With an error code is_directory reports trouble as false instead of throwing, so a folder
    // that cannot be reached falls through to the system one.
    std::error_code ec;
    if (!hosts_.Path().empty()) {
        // Path() also names a file that failed to load, so its folder is still offered as long as
        // it exists.
        const fs::path folder = fs::path(hosts_.Path()).parent_path();
        if (fs::is_directory(folder, ec))
            return folder.string();
    }
    return clsHosts::GetHostsFilePath().parent_path().string();
}

std::string frmHosts::OpenHostsFile()
{
    common::clsOpenSave dialog;
    dialog.Filter("Hosts files|*.*");
    dialog.InitDir(HostsFolder());
    dialog.Flags(static_cast<std::int32_t>(platform::OFN_HIDEREADONLY));
    dialog.ShowOpen();
    // Callers rely on the empty string to mean that no file was chosen.
    return dialog.CancelError() ? std::string() : dialog.FileName();
}

std::string frmHosts::ShowSaveDialog()
{
    common::clsOpenSave dialog;
    dialog.Filter("Hosts|*.*");
    dialog.InitDir(HostsFolder());
    dialog.Flags(static_cast<std::int32_t>(platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT));
    dialog.ShowSave();
    return dialog.CancelError() ? std::string() : dialog.FileName();
}

bool frmHosts::OpenHosts(const std::optional<std::string>& path, bool hourglass)
{
    WaitCursor wait(hourglass);
    // Cleared before the load, so that a failure leaves an empty list and not entries of the
    // previous file, whose rows are still in the model.
    lstHosts->mcListBox->clear();
    pnlHostsError->hide();
    // Without a path the system hosts file is meant, here as in SaveHosts.
    const std::string file = path ? *path : clsHosts::GetHostsFilePath().string();
    setWindowTitle(qs(kCaptionPrefix + file));

    const clsHosts::LoadResult result = hosts_.OpenHosts(file);
    {
        // A file that did not load has no pages: the rows of the one before stay
        // out of reach.
        const QSignalBlocker quiet(scroll);
        // Changing the range can pull the value along and emit valueChanged, which would draw a
        // page in between. Signals are blocked for this block, and the first rows are shown once
        // at the end. After a failed load the range is 0 to 0.
        scroll->setRange(hosts_.PageMin(), hosts_.PageMax());
        scroll->setValue(hosts_.PageMin());
        scroll->setSingleStep(1);
        scroll->setPageStep(1);
    }
    switch (result) {
    // A missing file is reported in the panel over the list alone; a failed read also brings up a
    // message box with the reason.
    case clsHosts::LoadResult::Missing:
        pnlHostsError->setCaption(qs(langText(417) + ": " + file));
        pnlHostsError->show();
        pnlHostsError->raise();
        return false;
    case clsHosts::LoadResult::Failed:
        pnlHostsError->setCaption(qs(langText(418) + ": " + hosts_.Error()));
        pnlHostsError->show();
        pnlHostsError->raise();
        // The pointer has to be back to normal before the box waits for an answer; the destructor
        // would run too late for that.
        wait.end();
        platform::MsgBox(hosts_.Error(), platform::vbOKOnly, kProgramTitle);
        return false;
    case clsHosts::LoadResult::Loaded: break;
    }
    ShowPageInfo();
    ShowRows(0, hosts_.PageSize());
    return true;
}

void frmHosts::SaveHosts(const std::optional<std::string>& path)
{
    const std::string file = path ? *path : clsHosts::GetHostsFilePath().string();
    // Another program (the text editor of "Open with notepad") may have written
    // the file meanwhile: its rows are not written over without a question.
    if (hosts_.ChangedOnDisk(file)) {
        // The third button, Cancel, is the default, so pressing Enter without reading changes
        // neither the file nor the rows.
        const int answer = platform::MsgBox(
            "The file " + file
                + " changed on disk after it was loaded here.\n\n"
                  "Yes: overwrite it with the rows of this window (the changes made outside are lost).\n"
                  "No: load it again (the changes made here are lost).\n"
                  "Cancel: leave both as they are.",
            platform::vbYesNoCancel + platform::vbExclamation + platform::vbDefaultButton3, kProgramTitle);
        if (answer == platform::vbNo) {
            ClearFindList();
            // ChangedOnDisk is true just for the loaded file, so Path() and `file` name the same
            // one here. The optional parameter holds its own copy of the path, which stays intact
            // while the model sets its path anew.
            setLoadedControls(OpenHosts(hosts_.Path(), true));
            if (hosts_.Loaded())
                ActivateTab(0);
        }
        // After No the file has been loaded again and after Cancel nothing has happened; only Yes
        // goes on to the write.
        if (answer != platform::vbYes)
            return;
    }
    const bool saved = hosts_.SaveHostFile(file);
    if (!saved)
        platform::MsgBox(hosts_.Error(), platform::vbOKOnly + platform::vbCritical, kProgramTitle);
}

// --- Pages and status line ------------------------------------------------------

void frmHosts::ShowRows(int lStart, int lStop)
{
    QListWidget* list = lstHosts->mcListBox;
    // Painting is held off while the list is emptied and refilled, as one page can hold thousands
    // of entries.
    list->setUpdatesEnabled(false);
    // Deletes the entries along with the selection, so no item pointer may be kept across a call
    // to this method.
    list->clear();
    for (const int i : hosts_.ShowRows(lStart, lStop))
        addEntry(list, hosts_.Row(i), i);
    list->setUpdatesEnabled(true);
}

void frmHosts::ShowCurrentPage()
{
    const int page = scroll->value();
    // With a page size of 2000, page 2 covers rows 2000 to 6000 and page 3 rows 4000 to 8000, so
    // neighbouring pages share half their rows. When there are no pages the value is 0 and the
    // start is -2000, which the model counts from 0.
    ShowRows(clsHosts::PageStart(page, hosts_.PageSize()), clsHosts::PageStop(page, hosts_.PageSize()));
}

void frmHosts::UpdatePaging()
{
    // A shorter range can pull the current value down. The blocked signal would have redrawn the
    // page, which the caller does itself afterwards.
    const QSignalBlocker quiet(scroll);
    scroll->setRange(hosts_.PageMin(), hosts_.PageMax());
}

// After rows were inserted or dropped: the pages, the page on show and the status
// line anew, and the find list emptied, as its entries' row indices are stale.
void frmHosts::ShowRenumberedRows()
{
    // First, because ShowCurrentPage and ShowPageInfo both read the scroll bar, whose value may be
    // past the new last page.
    UpdatePaging();
    ShowCurrentPage();
    ShowPageInfo();
    ClearFindList();
}

void frmHosts::scroll_Change()
{
    ShowCurrentPage();
    ShowPageInfo();
}

void frmHosts::ShowPageInfo()
{
    // sliderPosition follows the slider during a drag, while value() stays at the old page until
    // it is released. The row count leaves out rows marked removed.
    WriteInfo(langText(419) + ": " + std::to_string(scroll->sliderPosition()) + "/" + std::to_string(scroll->maximum())
              + ", " + std::to_string(hosts_.RowCount()) + " " + langText(420) + ".");
}

void frmHosts::ShowFindInfo()
{
    if (findCount_ < 1)
        WriteInfo({});
    else
        WriteInfo(langText(421) + ": " + std::to_string(findCount_) + " " + langText(422) + ".");
}

void frmHosts::WriteInfo(const std::string& text)
{
    pnlInfo->setCaption(qs(text));
}

int frmHosts::GetCurrentPageIndex() const
{
    // A list can have a current item that is no longer selected, for example after Ctrl+click, so
    // both are tested. The result is a row index in the model, not a position in the list.
    const QListWidgetItem* item = lstHosts->mcListBox->currentItem();
    if (!item || !item->isSelected())
        return kNoEntry;
    return item->data(Qt::UserRole).toInt();
}

// --- Search -----------------------------------------------------------------

void frmHosts::cmdFind_Click()
{
    // The button and the Enter key both end here. The search box is disabled at the start and
    // after a failed load.
    if (txtFind->isEnabled())
        Find(utf8(txtFind->text()));
}

void frmHosts::Find(const std::string& text)
{
    QListWidget* list = lstFind->mcListBox;
    list->setUpdatesEnabled(false);
    list->clear();
    const std::vector<int> hits = findTyped(hosts_, text);
    for (const int i : hits)
        addEntry(list, hosts_.Row(i), i);
    list->setUpdatesEnabled(true);
    findCount_ = static_cast<int>(hits.size());
    ShowFindInfo();
    // Must follow ShowFindInfo, which blanks the status line when the count is 0 and would wipe
    // out this message.
    if (hits.empty())
        WriteInfo(langText(423) + ".");
    setFindButtons(!hits.empty());
    if (!hits.empty()) {
        cmdRemoveZone->setForeColor(0);
        cmdEditZone->setForeColor(0);
    }
}

// The find list's entries carry row indices: it is emptied whenever they may no
// longer name the rows they show.
void frmHosts::ClearFindList()
{
    lstFind->mcListBox->clear();
    findCount_ = 0;
    setFindButtons(false);
}

void frmHosts::setFindButtons(bool on)
{
    setButtonEnabled(cmdRemoveZone, on);
    setButtonEnabled(cmdEditZone, on);
}

void frmHosts::cmdRemoveZone_Click()
{
    RemoveSelected(lstFind);
    // Searches with what the box holds now, which need not be the text of the previous search. It
    // also runs when the user declined the removal, and then just refreshes the list.
    Find(utf8(txtFind->text()));
}

// --- Editing ----------------------------------------------------------------

void frmHosts::EditRow(Source source, const std::string& mode)
{
    // A double-click or Enter in a list gets here without passing a button that could be disabled.
    if (!hosts_.Loaded())
        return;
    int row = kNoEntry;
    if (source == Source::Page) {
        row = GetCurrentPageIndex();
        // An empty list has no row to add before: the new row goes to the end.
        if (row < 0 && mode == "ADD" && lstHosts->mcListBox->count() == 0)
            row = hosts_.RowSlots();
    } else {
        const QListWidgetItem* item = lstFind->mcListBox->currentItem();
        if (!item || !item->isSelected())
            return;
        row = item->data(Qt::UserRole).toInt();
    }
    if (row < 0)
        return;
    // Removing rows on the host page leaves the find list alone, so an entry there can still name
    // a row that is marked removed; it is skipped without opening the dialog.
    if (mode == "EDIT" && (row >= hosts_.RowSlots() || hosts_.IsRemoved(row)))
        return;

    // A fresh dialog each time, so a new row starts with empty boxes. `text` below refers to a
    // string inside it and is valid until this method returns.
    frmEdit dialog(hosts_, this);
    if (!dialog.ShowDialog(row, mode))
        return;
    const std::string& text = dialog.ResultRow();

    if (mode == "ADD") {
        // The new row takes the index of the selected one, which moves down. With row 5 selected
        // it becomes row 5, whereas InsertRow would put its row at 6.
        AddRow(row, text);
        return;
    }
    if (!hosts_.SetHostsRow(row, text)) {
        platform::MsgBox(hosts_.Error(), platform::vbOKOnly, kProgramTitle);
        return;
    }
    // An edit keeps all row indices, so it is enough to rewrite the one entry; selection and
    // scroll position survive. A row edited from the find list may not be on the page shown.
    if (QListWidgetItem* entry = entryOfRow(lstHosts->mcListBox, row))
        entry->setText(listText(text));
    if (source == Source::Page) {
        // The new text may no longer fit the last search, or may fit it only now, so the hits are
        // dropped. An edit made from the find list keeps its hits and just refreshes the entry.
        ClearFindList();
    } else if (QListWidgetItem* entry = entryOfRow(lstFind->mcListBox, row)) {
        entry->setText(listText(text));
    }
}

void frmHosts::RemoveSelected(controls::ListBoxEx* list)
{
    if (!hosts_.Loaded())
        return;
    if (platform::MsgBox(langText(424) + "?", platform::vbOKCancel, kRemoveTitle) == platform::vbCancel)
        return;
    // The indices are gathered before the first removal. RemoveRow only marks rows, so the
    // remaining indices still name the right rows while the loop runs.
    for (const int row : selectedRows(list->mcListBox))
        if (row >= 0)
            hosts_.RemoveRow(row);
    // Redraws just the host page; for the find list, cmdRemoveZone_Click repeats the search after
    // this returns.
    ShowCurrentPage();
    setFindButtons(list->mcListBox->count() > 0);
    ShowPageInfo();
}

void frmHosts::InsertRow(const std::string& text)
{
    // The place comes from the selection on the host page, and the new row goes behind it. Without
    // a selected entry nothing is inserted.
    const int row = GetCurrentPageIndex();
    if (row >= 0)
        AddRow(row + 1, text);
}

void frmHosts::AddRow(int row, const std::string& text)
{
    // `row` may equal RowSlots(), which appends. On failure the model's reason is shown and the
    // lists stay as they are.
    if (!hosts_.AddNewRow(row, text)) {
        platform::MsgBox(hosts_.Error(), platform::vbOKOnly, kProgramTitle);
        return;
    }
    ShowRenumberedRows(); // the rows after the new one moved down
}

void frmHosts::mnuAddComment_Click()
{
    // Created on first use and kept, so the next call shows the same window again; as a child of
    // this window it is deleted along with it.
    if (!comment_)
        comment_ = new frmComment(this);
    const std::string text = comment_->ShowDialog();
    // The text "ads" becomes the row "# ads". An empty text, cancelled or confirmed, adds nothing.
    if (!text.empty())
        InsertRow("#" + std::string(g_Sep) + text);
}

void frmHosts::mnuBlanco_Click()
{
    InsertRow({});
}

void frmHosts::mnuNotepad_Click()
{
    // Hands over the path alone, so the editor shows the file on disk and not unsaved rows of this
    // window. What it writes there is noticed by ChangedOnDisk at the next save.
    if (const auto opened = platform::openInTextEditor(hosts_.Path()); !opened)
        platform::MsgBox("The file cannot be opened in a text editor: " + opened.message(),
                         platform::vbOKOnly + platform::vbExclamation, kProgramTitle);
}

void frmHosts::mnuFormat_Click()
{
    RemoveDuplicates();
}

void frmHosts::RemoveDuplicates()
{
    // Only painting runs while the rows are worked on: no command can reach them.
    const auto letPaint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    // The callback runs inside this call, which is why it can capture the local timer and lambda
    // by reference.
    hosts_.RemoveDuplicates([&](clsHosts::DedupeStage stage, int duplicates) {
        switch (stage) {
        case clsHosts::DedupeStage::Started:
            SegDuplo->setValue(QStringLiteral("0"));
            // Pairs with the restore in the Finished stage; a way out of the work that skipped
            // that stage would leave the hourglass on.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            pnlDuplo->show();
            // The progress panel has the same place as the status line and has to be raised to
            // cover it.
            pnlDuplo->raise();
            pnlDuplo->Refresh();
            letPaint();
            break;
        case clsHosts::DedupeStage::CleaningUp:
            pnlDuplo->setCaption(qs(langText(425))); // "cleaning up"
            letPaint();
            break;
        case clsHosts::DedupeStage::Comparing:
            // The call with a count of 0 opens the stage; later calls come once for each duplicate
            // found.
            if (duplicates == 0) {
                pnlDuplo->setCaption(qs(langText(426))); // "sorting"
                letPaint();
            } else if (sinceRepaint.elapsed() >= 40) {
                // Repainting for each duplicate would take longer than the work itself could need,
                // so the counter moves at most every 40 ms: 10000 duplicates found within 400 ms
                // cause about ten repaints.
                SegDuplo->setValue(QString::number(duplicates));
                letPaint();
                sinceRepaint.restart();
            }
            break;
        case clsHosts::DedupeStage::Writing:
            // Shows the final count, since the last duplicates may have fallen within the 40 ms in
            // which the counter is not updated.
            SegDuplo->setValue(QString::number(duplicates));
            pnlDuplo->setCaption(qs(langText(427)));
            letPaint();
            break;
        case clsHosts::DedupeStage::Finished:
            pnlDuplo->hide();
            letPaint();
            QApplication::restoreOverrideCursor();
            break;
        }
    });
    // Needed even when no duplicate was found, because the call also rewrites host rows and drops
    // those marked removed, which renumbers the rest.
    ShowRenumberedRows();
}

// --- Enable sets ------------------------------------------------------------------

void frmHosts::setLoadedControls(bool on)
{
    // Called with the outcome of each load. The two open commands and Quit are not in these sets,
    // so another file can be opened after a failure.
    pnlTab1[1]->setEnabled(on);
    for (QAction* item :
         {mnuSave, mnuSaveActive, mnuEdit, mnuRemove, mnuAdd, mnuFormat, mnuBlanco, mnuNotepad, mnuAddComment})
        item->setEnabled(on);
    for (controls::HoverControl* button : {cmdAddHosts, cmdEditHosts, cmdRemoveHosts, cmdFind})
        setButtonEnabled(button, on);
    txtFind->setEnabled(on);
}

void frmHosts::SetFindTabControls()
{
    for (QAction* item : {mnuSave, mnuSaveActive, mnuEdit, mnuRemove})
        item->setEnabled(true);
    for (QAction* item : {mnuAdd, mnuFormat, mnuBlanco, mnuNotepad, mnuAddComment})
        item->setEnabled(false);
    for (controls::HoverControl* button : {cmdAddHosts, cmdEditHosts, cmdRemoveHosts, cmdFind})
        setButtonEnabled(button, true);
    txtFind->setEnabled(true);
}

// --- Mouse, keys, closing ---------------------------------------------------------

void frmHosts::lstHosts_MouseDown(int button)
{
    if (button == 2)
        mnuTools->popup(QCursor::pos());
}

bool frmHosts::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lstHosts->mcListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EditRow(Source::Page, "EDIT");
            // True ends the handling here, so the list does not act on the key as well; all other
            // events go on to the base class.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmHosts::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the program, as Quit does; nothing is asked.
    event->accept();
    // Ends the event loop even if another window is still open. The Quit command is connected to
    // close() and so takes this same path; rows not saved by then are lost.
    QCoreApplication::quit();
}

} // namespace pel::hosts
