#include "plugins/folderviewer/frmOmnisee.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/ui/MessageBox.h"
#include "plugins/folderviewer/ShellFolderView.h"
#include "plugins/shared/WindowDesign.h"

#include <QApplication>
#include <QShortcut>

#include <array>
#include <exception>
#include <optional>
#include <string>

namespace pel::folderviewer {

namespace {

using plugins::ControlDesign;
using plugins::ControlKind;
using plugins::tw;

constexpr int kClientWidth = 8295;
constexpr int kClientHeight = 6180;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGrey = 0xE0E0E0;
// Folder numbers above this one have no fixed place in the shell's namespace.
constexpr int kLastFixedFolder = 21;
// The browser keeps this margin to the window's right edge.
constexpr int kRightMargin = 90;

// clang-format off
constexpr std::array<ControlDesign, 4> kDesign{{
    {"pnlContainer", ControlKind::Panel,  nullptr,        0,    0,    8205, 450,  -1,  "", kWhite},
    {"cmdBack",      ControlKind::Button, "pnlContainer", 60,   60,   1200, 330,  800, "Back", kWhite},
    {"cmdForward",   ControlKind::Button, "pnlContainer", 1320, 60,   1200, 330,  801, "Forward", kWhite},
    {"pnlGenInfo",   ControlKind::Panel,  nullptr,        0,    5850, 8205, 300,  -1,  "", kGrey},
}};
// clang-format on
constexpr int kBrowserLeft = 0;
constexpr int kBrowserTop = 480;

std::string text(int number)
{
    return common::g_LangPack().TrRes(number);
}

} // namespace

frmOmnisee::frmOmnisee(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmOmnisee"));
    setWindowTitle(QStringLiteral("PMCViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(tw(kClientWidth), tw(kClientHeight));

    plugins::buildControls(this, kDesign);
    pnlContainer = findChild<controls::FXPanel*>(QStringLiteral("pnlContainer"));
    cmdBack = findChild<controls::HoverControl*>(QStringLiteral("cmdBack"));
    cmdForward = findChild<controls::HoverControl*>(QStringLiteral("cmdForward"));
    pnlGenInfo = findChild<controls::FXPanel*>(QStringLiteral("pnlGenInfo"));
    ShellBrowser = new ShellFolderView(this);
    ShellBrowser->setObjectName(QStringLiteral("ShellBrowser"));
    ShellBrowser->setGeometry(tw(kBrowserLeft), tw(kBrowserTop), tw(8205), tw(5340));
    pnlGenInfo->setBorderStyle(1);
    pnlGenInfo->setLightBorder(0x808080);

    connect(cmdBack, &controls::HoverControl::Click, this, &frmOmnisee::cmdBack_Click);
    connect(cmdForward, &controls::HoverControl::Click, this, &frmOmnisee::cmdForward_Click);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this), &QShortcut::activated, this,
            &frmOmnisee::cmdBack_Click);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this), &QShortcut::activated, this,
            &frmOmnisee::cmdForward_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    events_ = ShellBrowser->object()->advise(*this);
    plugins::setButtonEnabled(cmdBack, false);
    plugins::setButtonEnabled(cmdForward, false);
}

frmOmnisee::~frmOmnisee() = default;

void frmOmnisee::BrowseTo(int number)
{
    setPathLine({});
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<std::string> failure;
    try {
        showFolder(number);
    } catch (const std::exception& e) {
        // Any error on the way (the shell's folders, the file system, a browser
        // control that went away) ends the browse and is told.
        failure = e.what();
    }
    QApplication::restoreOverrideCursor();
    if (failure)
        platform::MsgBox(text(805) + ": " + *failure, platform::vbOKOnly);
}

void frmOmnisee::showFolder(int number)
{
    const std::optional<platform::FolderLocation> where = platform::specialFolders().location(number);
    if (!where) {
        setPathLine(text(802));
        ShellBrowser->hide();
        return;
    }
    // The folder takes no history entry of its own: Back never leads to the
    // folder of an earlier Show.
    ShellBrowser->navigateToFolder(QString::fromStdString(where->folder.string()), platform::navigate_flag::NoHistory);
    ShellBrowser->show();
    const std::string path = where->isFileSystemPath ? where->folder.string() : std::string();
    setPathLine(!path.empty() ? path : text(number > kLastFixedFolder ? 804 : 803));
}

void frmOmnisee::setPathLine(const std::string& line)
{
    pnlGenInfo->setCaption(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
}

void frmOmnisee::cmdBack_Click()
{
    try {
        ShellBrowser->object()->goBack();
    } catch (const platform::BrowserDisconnected&) {
        // Errors of the buttons are ignored.
    }
}

void frmOmnisee::cmdForward_Click()
{
    try {
        ShellBrowser->object()->goForward();
    } catch (const platform::BrowserDisconnected&) {
        // Errors of the buttons are ignored.
    }
}

void frmOmnisee::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmOmnisee::Form_Resize()
{
    if (!ShellBrowser)
        return;
    const int width = std::max(0, this->width() - tw(kRightMargin));
    const int height = std::max(0, this->height() - ShellBrowser->y() - pnlGenInfo->height() - 4);
    ShellBrowser->resize(width, height);
    pnlContainer->resize(width, pnlContainer->height());
    pnlGenInfo->setGeometry(pnlGenInfo->x(), ShellBrowser->y() + height + 2, width, pnlGenInfo->height());
}

void frmOmnisee::beforeNavigate2(const platform::BrowserPtr&, std::string& url, std::int32_t&, std::string&,
                                 std::string&, std::string&, bool& cancel)
{
    if (url == "http:///") {
        plugins::setButtonEnabled(cmdBack, false);
        cancel = true;
    }
}

void frmOmnisee::commandStateChange(std::int32_t command, bool enable)
{
    if (command == platform::browser_command::NavigateForward)
        plugins::setButtonEnabled(cmdForward, enable);
    else if (command == platform::browser_command::NavigateBack)
        plugins::setButtonEnabled(cmdBack, enable);
}

} // namespace pel::folderviewer
