#pragma once

#include "platform/browser/Browser.h"
#include "platform/desktop/Listeners.h"

#include <QTimer>
#include <QWidget>

namespace pel::platform {
class BrowserWidget;
}

namespace pel::engine {

class clsMain;

// The hidden window that swallows a refused pop-up: its browser control takes
// the pop-up's place, cancels every navigation and every further new window,
// lists the address the pop-up tried to open and ends a while later. It is
// never shown.
class frmIEHost : public QWidget, private platform::BrowserEventSink {
    Q_OBJECT
public:
    // How long the host lives after its pop-up's first navigation, and at
    // most after it was created.
    static constexpr int kDeleteIntervalMs = 8000;

    explicit frmIEHost(clsMain& engine);
    ~frmIEHost() override;

    platform::BrowserWidget* WebBrowser1 = nullptr;
    QTimer tmrDelete;

    // Starts tmrDelete.
    void ActivateTimer();

Q_SIGNALS:
    // The host has ended its pop-up and is about to go.
    void unloaded();

private:
    void beforeNavigate2(const platform::BrowserPtr& browser, std::string& url, std::int32_t& flags,
                         std::string& targetFrameName, std::string& postData, std::string& headers,
                         bool& cancel) override;
    void newWindow2(platform::BrowserPtr& newWindow, bool& cancel) override;
    void tmrDelete_Timer();

    clsMain& engine_;
    platform::Subscription events_;
    bool ending_ = false;
};

} // namespace pel::engine
