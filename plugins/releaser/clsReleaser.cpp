/*
 * Serves a dispatch object that runs one modal window, shared by all instances through a static
 * pointer, and reads the process's resident memory before and after it. The release itself happens
 * while that window closes.
 */
#include "plugins/releaser/clsReleaser.h"

#include "platform/memory/ProcessMemory.h"
#include "plugins/releaser/frmReleaser.h"

#include <QPointer>

namespace pel::releaser {

namespace {

// The library's one window, created on first use.
QPointer<frmReleaser>& releaserWindow()
{
    static QPointer<frmReleaser> window;
    return window;
}

} // namespace

clsReleaser::clsReleaser()
{
    addMethod(
        "Show",
        [this](com::CallArgs&) {
            Show();
            return com::Variant();
        },
        0, 0);
    addMethod(
        "Hide",
        [this](com::CallArgs&) {
            Hide();
            return com::Variant();
        },
        0, 0);
    addProperty("ResidentBefore", [this] { return com::Variant(static_cast<double>(before_)); });
    addProperty("ResidentAfter", [this] { return com::Variant(static_cast<double>(after_)); });
}

void clsReleaser::Show()
{
    QPointer<frmReleaser>& window = releaserWindow();
    if (!window)
        window = new frmReleaser;
    before_ = platform::processMemory().residentBytes();
    window->exec();
    after_ = platform::processMemory().residentBytes();
}

void clsReleaser::Hide()
{
    QPointer<frmReleaser>& window = releaserWindow();
    if (!window)
        return;
    // A hidden widget still gets a close event from close(), and that event releases memory, so a
    // hidden window skips it. The delete then clears the QPointer, and the next Show builds a new
    // window.
    if (window->isVisible())
        window->close();
    delete window.data();
}

} // namespace pel::releaser
