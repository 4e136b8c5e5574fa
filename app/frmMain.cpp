#include "app/frmMain.h"

#include "common/langpack/clsLangPack.h"
#include "controls/ButtonEx.h"
#include "controls/ControlTable.h"
#include "controls/FXPanel.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "engine/MainWindowPort.h"
#include "engine/ModMain.h"
#include "engine/clsMain.h"
#include "platform/desktop/Desktop.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>
#include <span>
#include <stdexcept>
#include <utility>

namespace pel::app {

namespace {

using controls::ControlSlot;
using controls::into;
using controls::kNoText;
using controls::TwipsRect;

int px(int twips)
{
    return controls::twipsToPixels(twips);
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// Colours are 0x00BBGGRR values.
QString colourStyle(std::uint32_t bgr)
{
    const int r = bgr & 0xFF;
    const int g = (bgr >> 8) & 0xFF;
    const int b = (bgr >> 16) & 0xFF;
    return QStringLiteral("background-color: rgb(%1,%2,%3);").arg(r).arg(g).arg(b);
}

// The kinds of control the main window is made of.
enum class Kind {
    ToggleButton, // skinned button that stays pressed (Value 0) or raised (1)
    SkinButton,   // skinned push button
    Button,       // plain push button
    CaptionPanel, // FXPanel
    Frame,        // plain frame holding other controls
    Label,        // caption text
    Panel,        // sunken panel showing a plain-text value
    List,         // ListBoxEx
    Counter,      // seven-segment counter (Seg)
};

struct ControlRow {
    const char* name;
    Kind kind;
    const char* parent;
    TwipsRect twips;
    const char* caption;
    int textNumber;
    ControlSlot slot;
};

QWidget* makeControl(const ControlRow& row, QWidget* parent)
{
    const QString caption = frmMain::tr(row.caption);
    switch (row.kind) {
    case Kind::ToggleButton:
    case Kind::SkinButton: {
        auto* b = new controls::ButtonEx(parent);
        b->setCaption(caption);
        if (row.kind == Kind::ToggleButton) {
            b->setStyle(controls::ButtonEx::ToggleButton);
            b->setValue(1);
        }
        return b;
    }
    case Kind::Button: return new QPushButton(caption, parent);
    case Kind::CaptionPanel: return new controls::FXPanel(parent);
    case Kind::Frame: return new QFrame(parent);
    case Kind::Label: return new QLabel(caption, parent);
    case Kind::Panel: {
        auto* l = new QLabel(parent);
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    }
    case Kind::List: return new controls::ListBoxEx(parent);
    case Kind::Counter: return new controls::Seg(parent);
    }
    throw std::logic_error("unknown kind of control");
}

} // namespace

frmMain::frmMain(engine::clsMain& engine, common::clsLangPack* langPack, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint)
    , engine_(engine)
    , langPack_(langPack)
    , programEnd_([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tavro Pelmora Ruzazavav"));
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));
    buildMenus();
    buildControls();
    buildTimers();
    setHeightTwips(4035);
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    auto* form = new QWidget(this);
    setCentralWidget(form);
    form->setFixedWidth(px(7875));

    // Name, kind, parent, twips, caption, text number, member.
    const ControlRow rows[] = {
        {"cmdStart", Kind::ToggleButton, nullptr, {60, 60, 1335, 375}, "&Stopped", 13, into(cmdStart)},
        {"cmdNatural", Kind::ToggleButton, nullptr, {60, 480, 1335, 375}, "Natural", 15, into(cmdNatural)},
        {"cmdStrict", Kind::ToggleButton, nullptr, {60, 900, 1335, 375}, "Strict", 17, into(cmdStrict)},
        {"cmdPanic", Kind::SkinButton, nullptr, {60, 1485, 1335, 375}, "Panic!", 18, into(cmdPanic)},
        {"PnlMain", Kind::CaptionPanel, nullptr, {1500, 60, 6300, 2820}, "", kNoText, into(PnlMain)},
        {"pnlTerminated", Kind::Frame, "PnlMain", {45, 45, 6210, 1300}, "", kNoText, into(pnlTerminated_host)},
        {"pnlActive", Kind::Frame, "PnlMain", {45, 1395, 6210, 1380}, "", kNoText, into(pnlActive_host)},
        {"lblActive", Kind::Label, "pnlActive", {0, 0, 3000, 255}, "Active browsers", kNoText, {}},
        {"lstActive", Kind::List, "pnlActive", {0, 270, 6210, 1100}, "", kNoText, into(lstActive)},
        {"pnlInfo", Kind::CaptionPanel, nullptr, {1500, 2955, 4800, 300}, "", kNoText, into(pnlInfo)},
        {"pnlInfo2", Kind::Frame, nullptr, {6360, 2955, 1440, 300}, "", kNoText, into(pnlInfo2)},
        {"segMain", Kind::Counter, "pnlInfo2", {0, 0, 1100, 300}, "", kNoText, into(segMain)},
        {"cmdReset", Kind::Button, "pnlInfo2", {1110, 0, 300, 300}, "C", kNoText, into(cmdReset)},
        // Diagnostic area, below the visible part unless the window is tall enough.
        {"FXPanel1", Kind::Frame, nullptr, {0, 3420, 7875, 3300}, "", kNoText, into(FXPanel1)},
        {"cmdHide", Kind::SkinButton, "FXPanel1", {60, 150, 1335, 375}, "Hide", kNoText, into(cmdHide)},
        {"lblQueue", Kind::Label, "FXPanel1", {1500, 0, 3000, 255}, "PEL-20 message queue", kNoText, {}},
        {"ButtonEx2", Kind::SkinButton, "FXPanel1", {6600, 0, 1200, 300}, "&Clear", kNoText, into(ButtonEx2)},
        {"lstQueue", Kind::List, "FXPanel1", {1500, 300, 6300, 1500}, "", kNoText, into(lstQueue)},
        {"pnlWarpped", Kind::Panel, "FXPanel1", {1500, 1850, 1200, 285}, "", kNoText, into(pnlWarpped)},
        {"pnlActiveCls", Kind::Panel, "FXPanel1", {2800, 1850, 3000, 285}, "", kNoText, into(pnlActiveCls)},
        {"pnlValidRect", Kind::Panel, "FXPanel1", {1500, 2200, 400, 285}, "", kNoText, into(pnlValidRect)},
        {"pnlMouse", Kind::Panel, "FXPanel1", {2000, 2200, 400, 285}, "", kNoText, into(pnlMouse)},
        {"pnlAllowed", Kind::Panel, "FXPanel1", {2500, 2200, 400, 285}, "", kNoText, into(pnlAllowed)},
        {"pnlActiveTitle", Kind::Panel, "FXPanel1", {1500, 2550, 6300, 285}, "", kNoText, into(pnlActiveTitle)},
    };
    controls::buildControlTable(form, std::span<const ControlRow>(rows), makeControl);
    pnlInfo2->setStyleSheet(QStringLiteral("background: black;"));
    segMain->setColor(controls::Seg::Red);
    segMain->setValue(QString());
    ButtonEx2->setToolTip(QStringLiteral("Clear PEL-20 message queue."));

    connect(cmdStart, &controls::ButtonEx::Click, this, [this] { cmdStart_Click(); });
    connect(cmdNatural, &controls::ButtonEx::Click, this, [this] { engine_.EngineMode(true); });
    connect(cmdStrict, &controls::ButtonEx::Click, this, [this] { engine_.EngineMode(false); });
    connect(cmdHide, &controls::ButtonEx::Click, this,
            [this] { engine_.ShowHideTerminatedList(engine_.Settings().LogPopups); });
    connect(ButtonEx2, &controls::ButtonEx::Click, this, [this] { queueClear(); });
}

void frmMain::buildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(tr("&File"));
    mnuStart = mnuFile->addAction(tr("&Started"));
    mnuStart->setCheckable(true);
    mnuNatural = mnuFile->addAction(tr("&Natural mode"));
    mnuNatural->setCheckable(true);
    mnuStrict = mnuFile->addAction(tr("St&rict mode"));
    mnuStrict->setCheckable(true);
    mnuFile->addSeparator();
    mnuQuit = mnuFile->addAction(tr("&Quit program"));
    const std::pair<QObject*, int> items[] = {
        {mnuFile, 110}, {mnuStart, 1}, {mnuNatural, 2}, {mnuStrict, 3}, {mnuQuit, 4}};
    const char* names[] = {"mnuFile", "mnuStart", "mnuNatural", "mnuStrict", "mnuQuit"};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        items[i].first->setObjectName(QString::fromLatin1(names[i]));
        items[i].first->setProperty(common::kHelpContextIdProperty, items[i].second);
    }

    connect(mnuStart, &QAction::triggered, this, [this] { cmdStart_Click(); });
    connect(mnuNatural, &QAction::triggered, this, [this] { engine_.EngineMode(true); });
    connect(mnuStrict, &QAction::triggered, this, [this] { engine_.EngineMode(false); });
    connect(mnuQuit, &QAction::triggered, this, [this] { mnuQuit_Click(); });
}

void frmMain::buildTimers()
{
    tmrFloatingads.setInterval(500);
    tmrIcon.setInterval(1000);
    tmrQuit.setInterval(1500);
    tmrQuit.setSingleShot(true);
    tmrDeleteIEs.setInterval(20000);
    tmrMouseHook.setInterval(2000);
    connect(&tmrFloatingads, &QTimer::timeout, this, [this] { tmrFloatingads_Timer(); });
    connect(&tmrIcon, &QTimer::timeout, this, [this] { tmrIcon_Timer(); });
    connect(&tmrQuit, &QTimer::timeout, this, [this] { tmrQuit_Timer(); });
    connect(&tmrDeleteIEs, &QTimer::timeout, this, [this] { tmrDeleteIEs_Timer(); });
    connect(&tmrMouseHook, &QTimer::timeout, this, [this] { tmrMouseHook_Timer(); });
    tmrFloatingads.start();
    tmrDeleteIEs.start();
}

// --- load, close, minimize -----------------------------------------------------

void frmMain::Form_Load(const std::string& commandLine)
{
    engine::CenterForm(*this);
    engine_.ReadINI(*this);
    if (langPack_) {
        langPack_->SetMainWindow(this);
        langPack_->ReadLangPack(engine_.Settings().Language);
    }
    engine_.Init(*this, commandLine);
    if (langPack_)
        langPack_->SetLanguage(this, com::Variant(true));
    loaded_ = true;
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The window is never unloaded while the program runs: closing hides it.
    event->ignore();
    engine_.Hided(true);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && loaded_)
        engine_.Hided(true);
}

// --- commands ---------------------------------------------------------------------

void frmMain::cmdStart_Click()
{
    engine_.EngineState(!engine_.EngineState());
}

void frmMain::mnuQuit_Click()
{
    engine_.QuitEngine();
}

void frmMain::AddToTerminatedList(const std::string& sItem)
{
    msTerminated += sItem;
    msTerminated += '\0';
}

// --- timers -----------------------------------------------------------------------

void frmMain::tmrFloatingads_Timer()
{
    // Floating ads are removed by a later part of the engine; the countdown
    // runs as the engine expects.
    if (engine_.Settings().FloatingAds || !engine_.EngineState())
        return;
    --mnADSCounter;
    if (mnADSCounter < 1)
        tmrFloatingads.stop();
}

void frmMain::tmrIcon_Timer()
{
    engine_.AnimateIcon(101);
    tmrIcon.stop();
}

void frmMain::tmrQuit_Timer()
{
    if (programEnd_)
        programEnd_();
}

void frmMain::tmrDeleteIEs_Timer()
{
    if (!engine_.Quitting())
        engine_.RemoveDeadIEs();
}

void frmMain::tmrMouseHook_Timer()
{
    if (engine_.Quitting())
        return;
    engine_.PreventWin(true);
    tmrMouseHook.stop();
    setMouseColour(0xFFFFFF);
}

// --- what the engine writes -----------------------------------------------------------

std::intptr_t frmMain::windowHandle() const
{
    return platform::desktop().handleOf(const_cast<frmMain*>(this));
}

int frmMain::heightTwips() const
{
    return heightTwips_;
}

void frmMain::setHeightTwips(int twips)
{
    heightTwips_ = twips;
    setFixedHeight(px(twips));
}

void frmMain::setMinimized()
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void frmMain::setBusyCursor()
{
    setCursor(Qt::WaitCursor);
}

void frmMain::addMinimizeBox()
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
}

void frmMain::setIcon(int iconResource)
{
    icon_ = iconResource;
    const QStyle::StandardPixmap pm = iconResource == 101   ? QStyle::SP_DialogApplyButton
                                      : iconResource == 102 ? QStyle::SP_MessageBoxWarning
                                                            : QStyle::SP_DialogCancelButton;
    setWindowIcon(style()->standardIcon(pm));
}

void frmMain::setTallLayout(bool tall)
{
    cmdPanic->move(cmdPanic->x(), px(tall ? 1485 : 1230));
    const int infoTop = px(tall ? 2955 : 1660);
    pnlInfo->move(pnlInfo->x(), infoTop);
    pnlInfo2->move(pnlInfo2->x(), infoTop);
    PnlMain->resize(PnlMain->width(), px(tall ? 2820 : 1520));
    setHeightTwips(tall ? 4035 : 2680);
    pnlActive_host->move(pnlActive_host->x(), px(tall ? 1395 : 60));
    pnlTerminated_host->setVisible(tall);
}

int frmMain::queueCount() const
{
    return lstQueue->mcListBox->count();
}

void frmMain::queueClear()
{
    lstQueue->mcListBox->clear();
}

void frmMain::queueAdd(const std::string& line)
{
    lstQueue->mcListBox->addItem(qs(line));
}

void frmMain::queueSelectLast()
{
    QListWidget* list = lstQueue->mcListBox;
    if (list->count() > 0)
        list->setCurrentRow(list->count() - 1);
}

void frmMain::setStatusText(const std::string& text)
{
    pnlInfo->setCaption(qs(text));
}

void frmMain::setCounterText(const std::string& text)
{
    segMain->setValue(qs(text));
}

void frmMain::setStartButton(bool pressed, const std::string& caption, int textNumber)
{
    cmdStart->setValue(pressed ? 0 : 1);
    cmdStart->setCaption(qs(caption));
    cmdStart->setProperty(common::kTagProperty, QString::number(textNumber));
}

void frmMain::setStartMenuChecked(bool checked)
{
    mnuStart->setChecked(checked);
}

void frmMain::setModeLook(bool natural)
{
    mnuNatural->setChecked(natural);
    mnuStrict->setChecked(!natural);
    cmdNatural->setValue(natural ? 0 : 1);
    cmdStrict->setValue(natural ? 1 : 0);
}

void frmMain::clearActiveList()
{
    lstActive->mcListBox->clear();
}

void frmMain::addActiveItem(const std::string& address, std::intptr_t hwnd)
{
    auto* item = new QListWidgetItem(qs(address), lstActive->mcListBox);
    item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(hwnd));
}

void frmMain::setWrappedCount(const std::string& text)
{
    pnlWarpped->setText(qs(text));
}

void frmMain::setBrowserButtons(bool)
{
    // The browser buttons belong to the finished window.
}

void frmMain::setActiveClass(const std::string& text)
{
    pnlActiveCls->setText(qs(text));
}

void frmMain::setActiveTitle(const std::string& text)
{
    pnlActiveTitle->setText(qs(text));
}

void frmMain::setValidRectColour(std::uint32_t colour)
{
    pnlValidRect->setStyleSheet(colourStyle(colour));
}

void frmMain::setMouseColour(std::uint32_t colour)
{
    pnlMouse->setStyleSheet(colourStyle(colour));
}

void frmMain::setAllowedColour(std::uint32_t colour)
{
    pnlAllowed->setStyleSheet(colourStyle(colour));
}

void frmMain::restartMouseHookTimer(int intervalMs)
{
    tmrMouseHook.stop();
    tmrMouseHook.setInterval(intervalMs);
    tmrMouseHook.start();
}

void frmMain::setMouseHookTimerInterval(int intervalMs)
{
    tmrMouseHook.setInterval(intervalMs);
}

void frmMain::setDeleteIEsTimerEnabled(bool enabled)
{
    if (enabled)
        tmrDeleteIEs.start();
    else
        tmrDeleteIEs.stop();
}

void frmMain::startFloatingAdsTimer(int ticks)
{
    mnADSCounter = static_cast<int16_t>(ticks);
    tmrFloatingads.start();
}

void frmMain::stopFloatingAdsTimer()
{
    tmrFloatingads.stop();
    mnADSCounter = 0;
}

void frmMain::startIconTimer()
{
    tmrIcon.start();
}

void frmMain::startQuitTimer()
{
    tmrQuit.start();
}

} // namespace pel::app
