#include "platform/desktop/FormFrame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace pel::platform {

namespace {

// Watches one window's state and takes back what its frame does not offer.
class FrameKeeper final : public QObject {
public:
    FrameKeeper(QWidget* window, const FormFrame& frame)
        : QObject(window)
        , window_(window)
        , refused_(refusedStates(frame))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowStateChange && (window_->windowState() & refused_))
            QTimer::singleShot(0, this, [this] { restore(); }); // once the state change has been delivered
        return false;
    }

private:
    static Qt::WindowStates refusedStates(const FormFrame& frame)
    {
        Qt::WindowStates refused;
        if (!frame.minButton)
            refused |= Qt::WindowMinimized;
        if (!frame.maxButton || !frame.sizable)
            refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
        return refused;
    }

    void restore()
    {
        const Qt::WindowStates state = window_->windowState();
        if ((state & refused_) && window_->isVisible())
            window_->setWindowState(state & ~refused_);
    }

    QWidget* window_;
    Qt::WindowStates refused_;
};

} // namespace

void keepFormFrame(QWidget* window, const FormFrame& frame)
{
    if (window)
        new FrameKeeper(window, frame);
}

} // namespace pel::platform
