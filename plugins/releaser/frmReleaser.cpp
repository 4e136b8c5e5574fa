/*
 * Runs a dialog that ends itself. A show event places it off screen and starts a one-shot timer,
 * the tick calls close(), and the close event stops the timer, minimizes the window and releases
 * memory. Ending the dialog in this way also ends the exec() that a caller waits in.
 */
#include "plugins/releaser/frmReleaser.h"

#include "platform/desktop/FormFrame.h"
#include "platform/memory/ProcessMemory.h"

#include <QCloseEvent>
#include <QShowEvent>

namespace pel::releaser {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kClientWidth = 1680;
constexpr int kClientHeight = 0;
// On load: below any screen.
constexpr int kLoadTop = 50000;
constexpr int kLoadWidth = 1800;
constexpr int kLoadHeight = 405;
constexpr int kTimerInterval = 1;

constexpr int px(int twips)
{
    // Integer division drops the remainder: 50000 / 15 gives 3333.
    return twips / kTwipsPerPixel;
}

} // namespace

frmReleaser::frmReleaser(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
{
    setObjectName(QStringLiteral("frmReleaser"));
    setWindowTitle(QStringLiteral("Tavro Pelmora Ruzazavav"));
    setModal(true);
    resize(px(kClientWidth), px(kClientHeight));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kTimerInterval);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmReleaser::Timer1_Timer);
}

void frmReleaser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring; they must
    // not place the window and start the timer again.
    if (!event->spontaneous())
        Form_Load();
}

void frmReleaser::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmReleaser::Form_Load()
{
    setGeometry(x(), px(kLoadTop), px(kLoadWidth), px(kLoadHeight));
    Timer1.start();
}

void frmReleaser::Timer1_Timer()
{
    close();
}

void frmReleaser::Form_Unload()
{
    Timer1.stop();
    setWindowState(windowState() | Qt::WindowMinimized);
    platform::processMemory().releaseFreedMemory();
}

} // namespace pel::releaser
