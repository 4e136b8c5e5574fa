#pragma once

#include "platform/browser/Browser.h"

#include <QWidget>

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::folderviewer {

class ShellFolderView;

// The folder viewer's window: Back and Forward on a top bar, the folder's
// entries, and a line with the folder's path.
//
// Keys: Alt+Left goes back, Alt+Right forward, Escape closes the window; in the
// list, Enter opens a folder.
class frmOmnisee : public QWidget, private platform::BrowserEventSink {
    Q_OBJECT
public:
    explicit frmOmnisee(QWidget* parent = nullptr);
    ~frmOmnisee() override;

    controls::FXPanel* pnlContainer = nullptr;
    controls::HoverControl* cmdBack = nullptr;
    controls::HoverControl* cmdForward = nullptr;
    ShellFolderView* ShellBrowser = nullptr;
    controls::FXPanel* pnlGenInfo = nullptr;

    // Shows special folder `number` (see platform/folders/SpecialFolders.h).
    void BrowseTo(int number);

    void cmdBack_Click();
    void cmdForward_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void beforeNavigate2(const platform::BrowserPtr& browser, std::string& url, std::int32_t& flags,
                         std::string& targetFrameName, std::string& postData, std::string& headers,
                         bool& cancel) override;
    void commandStateChange(std::int32_t command, bool enable) override;
    // Browses to the folder; throws what goes wrong on the way.
    void showFolder(int number);
    void Form_Resize();
    void setPathLine(const std::string& text);

    platform::Subscription events_;
};

} // namespace pel::folderviewer
