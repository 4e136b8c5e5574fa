#include "engine/frmIEHost.h"

#include "controls/Twips.h"
#include "engine/MainWindowPort.h"
#include "engine/TextUtil.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/browser/BrowserWidget.h"

#include <QCoreApplication>

namespace pel::engine {

frmIEHost::frmIEHost(clsMain& engine)
    : QWidget(nullptr, Qt::Tool)
    , engine_(engine)
{
    setWindowTitle(QStringLiteral("Tavro Pelmora Ruzazavav"));
    setAttribute(Qt::WA_DontShowOnScreen, true);
    resize(controls::twipsToPixels(2820), controls::twipsToPixels(1380));
    // The window's one control.
    WebBrowser1 = new platform::BrowserWidget(this);
    WebBrowser1->setGeometry(controls::TwipsRect{90, 30, 2175, 1260}.pixels());
    events_ = WebBrowser1->object()->advise(*this);

    tmrDelete.setInterval(kDeleteIntervalMs);
    tmrDelete.setSingleShot(false);
    connect(&tmrDelete, &QTimer::timeout, this, &frmIEHost::tmrDelete_Timer);
    // A pop-up that never navigates must not keep its host forever: the
    // timer runs from the start, and a first navigation leaves it running.
    ActivateTimer();
}

frmIEHost::~frmIEHost()
{
    events_.reset();
}

void frmIEHost::ActivateTimer()
{
    if (!tmrDelete.isActive())
        tmrDelete.start();
}

void frmIEHost::beforeNavigate2(const platform::BrowserPtr&, std::string& url, std::int32_t&, std::string&,
                                std::string&, std::string&, bool& cancel)
{
    const std::string upper = asciiUpper(url);
    if (!upper.starts_with("RES:") && !upper.starts_with("HTTP:///") && !upper.starts_with("ABOUT")) {
        if (clsWndUtils* utils = engine_.moWndUtils())
            utils->PlayDefinedSound();
        engine_.AnimateIcon(102);
        if (MainWindowPort* frm = engine_.MainWindow())
            frm->addToTerminatedList(url);
    }
    cancel = true;
    ActivateTimer();
}

void frmIEHost::newWindow2(platform::BrowserPtr&, bool& cancel)
{
    cancel = true;
}

void frmIEHost::tmrDelete_Timer()
{
    if (ending_)
        return;
    ending_ = true;
    tmrDelete.stop();
    for (int i = 0; i < 1000; ++i)
        QCoreApplication::processEvents();
    setWindowState(Qt::WindowNoState);
    events_.reset();
    Q_EMIT unloaded();
    deleteLater();
}

} // namespace pel::engine
