#include "plugins/search/frmMainFavSearch.h"

#include "common/langpack/clsLangPack.h"
#include "common/settings/InstallSettings.h"
#include "controls/FXPanel.h"
#include "controls/FontMap.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "controls/vbalImageList.h"
#include "platform/com/ComClasses.h"
#include "platform/desktop/FormFrame.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/ui/MessageBox.h"
#include "plugins/search/SearchLibrary.h"
#include "plugins/search/clsFavoritesSearch.h"
#include "plugins/search/clsGetCacheList.h"
#include "plugins/shared/WindowDesign.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QStringList>
#include <QTableView>

#include <array>

namespace pel::search {

namespace {

using plugins::ControlDesign;
using plugins::ControlKind;

constexpr int kClientWidth = 6780;
constexpr int kClientHeight = 5100;
constexpr std::uint32_t kBlue = 0xDC8764;
constexpr std::uint32_t kLight = 0xFFCC99;
constexpr std::uint32_t kGrey = 0xE0E0E0;
constexpr std::uint32_t kButton = 0xFFCC99;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// clang-format off
constexpr std::array<ControlDesign, 15> kDesign{{
    {"FXPanel2",     ControlKind::Panel,    nullptr,    0,    0,    6780, 4410, 700, "Content search from favorites", kBlue},
    {"FXPanel1",     ControlKind::Panel,    "FXPanel2", 60,   300,  6660, 960,  -1,  "", kLight},
    {"txtSearchStr", ControlKind::TextBox,  "FXPanel1", 120,  90,   6420, 375,  -1,  ""},
    {"chkName",      ControlKind::CheckBox, "FXPanel1", 120,  570,  2100, 300,  701, "Search from name"},
    {"chkURL",       ControlKind::CheckBox, "FXPanel1", 2280, 570,  2100, 300,  702, "Search from URL"},
    {"chkCache",     ControlKind::CheckBox, "FXPanel1", 4440, 570,  2100, 300,  718, "Search from cache"},
    {"FXPanel3",     ControlKind::Panel,    "FXPanel2", 0,    1320, 6780, 330,  703, "Search result", kBlue},
    {"cmdCache",     ControlKind::Button,   "FXPanel3", 2400, 30,   1380, 270,  725, "Cache explorer", kBlue},
    {"cmdExplore",   ControlKind::Button,   "FXPanel3", 3840, 30,   1500, 270,  712, "Favorites explorer", kBlue},
    {"cmdClear",     ControlKind::Button,   "FXPanel3", 5400, 30,   1320, 270,  705, "New search", kBlue},
    {"grdResult",    ControlKind::Grid,     "FXPanel2", 60,   1710, 6660, 2640, -1,  "", kLight},
    {"cmdSurf",      ControlKind::Button,   nullptr,    60,   4455, 1500, 330,  707, "Surf", kButton},
    {"cmdSearch",    ControlKind::Button,   nullptr,    3660, 4455, 1500, 330,  706, "Search", kButton},
    {"cmdClose",     ControlKind::Button,   nullptr,    5220, 4455, 1500, 330,  708, "Close", kButton},
    {"pnlInfo",      ControlKind::Panel,    nullptr,    0,    4830, 6780, 270,  -1,  "", kGrey},
}};
// clang-format on

// Header pictures: 1 and 2 the kinds of hits, 3 a descending sort, 4 an
// ascending sort, 5 no sort.
constexpr int kImageDescending = 3;
constexpr int kImageAscending = 4;
constexpr int kImageNoSort = 5;
constexpr int kMessagesEveryRows = 256;

QImage arrowImage(bool up)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.setPen(Qt::NoPen);
    const QPolygonF triangle = up ? QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(8, 5)})
                                  : QPolygonF({QPointF(3, 5), QPointF(13, 5), QPointF(8, 11)});
    painter.drawPolygon(triangle);
    return image;
}

QImage dotImage(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return image;
}

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string text(int number)
{
    return common::g_LangPack().TrRes(number);
}

} // namespace

frmMainFavSearch::frmMainFavSearch(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmMainFavSearch"));
    setWindowTitle(QStringLiteral("Findlet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(plugins::tw(kClientWidth), plugins::tw(kClientHeight));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    plugins::buildControls(this, kDesign);
    FXPanel2 = findChild<controls::FXPanel*>(QStringLiteral("FXPanel2"));
    FXPanel1 = findChild<controls::FXPanel*>(QStringLiteral("FXPanel1"));
    txtSearchStr = findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
    chkName = findChild<QCheckBox*>(QStringLiteral("chkName"));
    chkURL = findChild<QCheckBox*>(QStringLiteral("chkURL"));
    chkCache = findChild<QCheckBox*>(QStringLiteral("chkCache"));
    FXPanel3 = findChild<controls::FXPanel*>(QStringLiteral("FXPanel3"));
    cmdCache = findChild<controls::HoverControl*>(QStringLiteral("cmdCache"));
    cmdExplore = findChild<controls::HoverControl*>(QStringLiteral("cmdExplore"));
    cmdClear = findChild<controls::HoverControl*>(QStringLiteral("cmdClear"));
    grdResult = findChild<controls::vbalGrid*>(QStringLiteral("grdResult"));
    cmdSurf = findChild<controls::HoverControl*>(QStringLiteral("cmdSurf"));
    cmdSearch = findChild<controls::HoverControl*>(QStringLiteral("cmdSearch"));
    cmdClose = findChild<controls::HoverControl*>(QStringLiteral("cmdClose"));
    pnlInfo = findChild<controls::FXPanel*>(QStringLiteral("pnlInfo"));
    pelImage1 = new controls::vbalImageList(this);
    pelImage1->setObjectName(QStringLiteral("pelImage1"));

    for (controls::FXPanel* heading : {FXPanel2, FXPanel3})
        heading->setForeColor(kWhite);
    for (controls::HoverControl* onBlue : {cmdCache, cmdExplore, cmdClear})
        onBlue->setForeColor(kWhite);
    pnlInfo->setBorderStyle(1);
    pnlInfo->setLightBorder(0xC0C0C0);
    pnlInfo->setDarkBorder(0xC0C0C0);
    txtSearchStr->setMaxLength(100);
    txtSearchStr->setFont(controls::FontMap::toScreen(controls::FontMap::designFont(QStringLiteral("Verdana"), 9.75)));
    chkName->setChecked(true);
    chkURL->setChecked(true);
    chkCache->setChecked(false);

    connect(cmdSearch, &controls::HoverControl::Click, this, &frmMainFavSearch::cmdSearch_Click);
    connect(cmdClear, &controls::HoverControl::Click, this, &frmMainFavSearch::cmdClear_Click);
    connect(cmdClose, &controls::HoverControl::Click, this, &QWidget::close);
    connect(cmdSurf, &controls::HoverControl::Click, this, &frmMainFavSearch::cmdSurf_Click);
    connect(cmdCache, &controls::HoverControl::Click, this, &frmMainFavSearch::cmdCache_Click);
    connect(cmdExplore, &controls::HoverControl::Click, this, &frmMainFavSearch::cmdExplore_Click);
    connect(grdResult, &controls::vbalGrid::ColumnClick, this, &frmMainFavSearch::grdResult_ColumnClick);
    connect(grdResult, &controls::vbalGrid::DblClick, this, &frmMainFavSearch::cmdSurf_Click);

    Form_Load();
}

frmMainFavSearch::~frmMainFavSearch() = default;

void frmMainFavSearch::Form_Load()
{
    createColumns();
    addShortcuts();
    // The window sees key presses before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void frmMainFavSearch::createColumns()
{
    pelImage1->addImage(dotImage(QColor(0xE0, 0xA0, 0x20)), QStringLiteral("favorite"));
    pelImage1->addImage(dotImage(QColor(0x40, 0x80, 0xC0)), QStringLiteral("cache"));
    pelImage1->addImage(arrowImage(false), QStringLiteral("descending"));
    pelImage1->addImage(arrowImage(true), QStringLiteral("ascending"));
    QImage blank(16, 16, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    pelImage1->addImage(blank, QStringLiteral("nosort"));
    grdResult->setImageList(pelImage1);

    const int sortType = controls::vbalGrid::SortTextNoCase;
    grdResult->addColumn(QStringLiteral("index"), QString(), 0, -1, false);
    grdResult->addColumn(QStringLiteral("type"), qs(text(719)), 0, 50, true, true, sortType);
    grdResult->addColumn(QStringLiteral("title"), qs(text(720)), 0, 256, true, true, sortType);
    grdResult->addColumn(QStringLiteral("url"), qs(text(721)), 0, 500, true, true, sortType);
    grdResult->addColumn(QStringLiteral("folder"), qs(text(722)), 0, 356, true, true, sortType);
}

void frmMainFavSearch::addShortcuts()
{
    const std::pair<const char*, void (frmMainFavSearch::*)()> keys[] = {
        {"Ctrl+O", &frmMainFavSearch::cmdSurf_Click},
        {"Ctrl+N", &frmMainFavSearch::cmdClear_Click},
        {"Ctrl+K", &frmMainFavSearch::cmdCache_Click},
        {"Ctrl+E", &frmMainFavSearch::cmdExplore_Click},
    };
    for (const auto& [key, handler] : keys)
        connect(new QShortcut(QKeySequence(QString::fromLatin1(key)), this), &QShortcut::activated, this, handler);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
}

bool frmMainFavSearch::event(QEvent* e)
{
    // Shown again while the search that its close was to end still runs: the
    // search goes on into the window, which stays.
    if (e->type() == QEvent::Show && closedWhileSearching_)
        closedWhileSearching_ = false;
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        txtSearchStr->setFocus();
    }
    return QWidget::event(e);
}

bool frmMainFavSearch::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cmdSearch->enabled())
                cmdSearch_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void frmMainFavSearch::cmdSearch_Click()
{
    if (searching_)
        return;
    searching_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setSearchEnabled(false);
    QCoreApplication::processEvents();
    if (!closedWhileSearching_)
        runSearch(txtSearchStr->text().toStdString());
    QApplication::restoreOverrideCursor();
    searching_ = false;
    setAttribute(Qt::WA_DeleteOnClose, true); // a close during the search left it off
    if (closedWhileSearching_) {
        closedWhileSearching_ = false;
        if (!isVisible()) {
            // Nothing of the search touches the window any more.
            deleteLater();
            return;
        }
    }
    setSearchEnabled(true);
}

void frmMainFavSearch::runSearch(const std::string& searchText)
{
    pnlInfo->setCaption(QString());
    pnlInfo->setToolTip(QString());
    try {
        if (chkName->isChecked() || chkURL->isChecked()) {
            if (!favorites_)
                favorites_ = std::make_unique<clsFavoritesSearch>();
            favorites_->StartSearch();
            if (!FillGrid(favorites_->Search(searchText, chkName->isChecked(), chkURL->isChecked()), text(723), false))
                return;
            ShowProblems(favorites_->Problems());
        }
        if (chkCache->isChecked()) {
            clsGetCacheList cache;
            if (!FillGrid(cache.GetCacheURLList(searchText), text(724), true))
                return;
            ShowProblems(cache.Problems());
        }
    } catch (const std::exception& e) {
        // A walk or a list that fails on the way (no memory, a file system
        // that gives up) ends the search; the rows written so far stay.
        QApplication::restoreOverrideCursor();
        platform::MsgBox(text(711) + " " + e.what(), platform::vbOKOnly);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

bool frmMainFavSearch::FillGrid(const ResultList& list, const std::string& kind, bool append)
{
    int row = 1;
    if (append)
        row = grdResult->rows() + 1;
    else
        grdResult->clear();
    const std::size_t count = resultCount(list);
    // The status line counts the hits that the grid holds, written once the grid
    // has them.
    std::size_t written = 0;
    const auto writeStatus = [&] {
        pnlInfo->setCaption(pnlInfo->caption()
                            + qs(text(709) + " " + std::to_string(written) + " " + kind + " " + text(710) + ". "));
    };
    const QString kindText = qs(kind);
    for (std::size_t i = 0; i < count; ++i, ++row, ++written) {
        const std::string& record = list[i];
        if (i % kMessagesEveryRows == 0) {
            QCoreApplication::processEvents();
            if (closedWhileSearching_) {
                writeStatus();
                return false;
            }
        }
        grdResult->setCellText(row, 1, qs(recordField(record, 3)));
        grdResult->setCellText(row, 2, kindText);
        grdResult->setCellText(row, 3, qs(recordField(record, 0)));
        grdResult->setCellText(row, 4, qs(recordField(record, 1)));
        grdResult->setCellText(row, 5, qs(recordField(record, 2)));
    }
    writeStatus();
    return true;
}

void frmMainFavSearch::ShowProblems(const std::vector<std::string>& problems)
{
    if (problems.empty())
        return;
    std::string shown = problems.front();
    if (problems.size() > 1)
        shown += " (" + std::to_string(problems.size() - 1) + " more)";
    pnlInfo->setCaption(pnlInfo->caption() + qs(shown + " "));
    QStringList all;
    for (const std::string& problem : problems)
        all << qs(problem);
    pnlInfo->setToolTip(all.join('\n'));
}

void frmMainFavSearch::cmdClear_Click()
{
    grdResult->clear();
    txtSearchStr->setFocus();
}

void frmMainFavSearch::cmdSurf_Click()
{
    const int row = grdResult->selectedRow();
    if (row == 0)
        return;
    const std::string address = grdResult->cellText(row, 4).toStdString();
    if (address.empty())
        return;
    const Result<void> opened = OpenURL(address);
    if (!opened)
        platform::MsgBox(opened.message(), platform::vbOKOnly + platform::vbExclamation, "Findlet");
}

void frmMainFavSearch::cmdCache_Click()
{
    openViewer(platform::special_folder::InternetCache);
}

void frmMainFavSearch::cmdExplore_Click()
{
    openViewer(platform::special_folder::Favorites);
}

void frmMainFavSearch::openViewer(int specialFolder)
{
    try {
        com::Ref<com::Dispatch> viewer = com::createObject("Omnisee.clsOmnisee");
        com::Variant number = static_cast<std::int32_t>(specialFolder);
        com::Variant texts = com::Variant(common::g_LangPack().LangPack());
        com::Variant code = common::PluginAccessCode();
        viewer->call("Show", com::byRef(number), com::byRef(texts), com::byRef(code));
    } catch (const com::ComError&) {
        // A folder viewer that is missing or fails leaves the button without effect.
    }
}

void frmMainFavSearch::grdResult_ColumnClick(int column)
{
    const int current = sortOrders_[column];
    const int order = current == controls::vbalGrid::SortDescending || current == controls::vbalGrid::SortNone
                          ? controls::vbalGrid::SortAscending
                          : controls::vbalGrid::SortDescending;
    grdResult->setSortKey(column, order, grdResult->columnSortType(column));
    sortOrders_[column] = order;
    for (int other = 1; other <= grdResult->columns(); ++other)
        if (other != column && grdResult->columnImage(other) > 2)
            grdResult->setColumnImage(other, kImageNoSort);
    if (!grdResult->columnHeader(column).isEmpty()) {
        grdResult->setColumnImageOnRight(column, true);
        grdResult->setColumnImage(column,
                                  order == controls::vbalGrid::SortAscending ? kImageAscending : kImageDescending);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grdResult->sort();
    QApplication::restoreOverrideCursor();
}

void frmMainFavSearch::setSearchEnabled(bool on)
{
    plugins::setButtonEnabled(cmdSearch, on);
}

void frmMainFavSearch::closeEvent(QCloseEvent* e)
{
    if (searching_) {
        // The search still writes into the window: it stops at its next look at
        // the events and deletes the window then.
        closedWhileSearching_ = true;
        setAttribute(Qt::WA_DeleteOnClose, false);
    }
    setWindowState(windowState() | Qt::WindowMinimized);
    SearchWindowUnloaded();
    QWidget::closeEvent(e);
}

} // namespace pel::search
