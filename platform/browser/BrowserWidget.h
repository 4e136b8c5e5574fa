#pragma once

#include "platform/browser/Browser.h"

#include <QWidget>

namespace pel::platform {

// A browser control that a window holds: a child window of class
// "Internet Explorer_Server" showing a browser object. The object can be handed
// to another browser as the object of its new window; it is never listed in the
// shell window list and raises its own navigation and new-window events. The
// control ends with the widget.
class BrowserWidget : public QWidget {
    Q_OBJECT
public:
    explicit BrowserWidget(QWidget* parent = nullptr);
    ~BrowserWidget() override;

    // The browser object of the control.
    const BrowserPtr& object() const { return browser_; }
    WindowHandle handle() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click in the control reaches its page.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BrowserPtr browser_;
};

} // namespace pel::platform
