#include "engine/EngineTray.h"

#include "engine/MainWindowPort.h"
#include "engine/ProgramIcons.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/tray/NotificationArea.h"

namespace pel::engine {

namespace {

constexpr int kTwipsPerPixel = 15;
// A cursor this far (twips) from the screen's left or top edge opens the menu
// to its left or above it.
constexpr int kMenuFlipTwips = 2000;

int menuEdge(int cursor, int extent)
{
    return cursor >= kMenuFlipTwips ? cursor - extent : cursor;
}

} // namespace

EngineTray::EngineTray(clsMain& engine)
    : engine_(engine)
{
}

EngineTray::~EngineTray()
{
    DestroyTrayIcon();
    retired_.clear();
}

void EngineTray::CreateTrayIcon()
{
    DestroyTrayIcon();
    MainWindowPort* frm = engine_.MainWindow();
    moTray_ = platform::notificationArea().createIcon();
    events_ = moTray_->subscribe([this](const platform::TrayMouseEvent& event) { onMouse(event); });
    moTray_->setImage(programIconFile(frm ? frm->iconResource() : kIconEngineOff));
    moTray_->setTip(kTrayTip);
    moTray_->add();
}

void EngineTray::DestroyTrayIcon()
{
    if (!moTray_)
        return;
    moTray_->remove();
    // The icon may go from inside one of its own events (a double click
    // switches the engine, which renews the icon): the removed icon and its
    // listener are kept, so that the release after the double click still
    // arrives here however often the event loop turns in between. Those
    // retired earlier go now, unless an icon's event is under way.
    if (delivering_ == 0)
        retired_.clear();
    retired_.push_back(Retired{std::move(moTray_), std::move(events_)});
}

bool EngineTray::ShowIcon(int number)
{
    if (!moTray_)
        return false;
    moTray_->setImage(programIconFile(number));
    moTray_->modify();
    return true;
}

void EngineTray::onMouse(const platform::TrayMouseEvent& event)
{
    using Kind = platform::TrayMouseEvent::Kind;
    const struct Delivery {
        int& depth;
        explicit Delivery(int& d)
            : depth(++d)
        {
        }
        ~Delivery() { --depth; }
    } delivery(delivering_);
    // A press begins another click: the release that ended a double click can
    // no longer come, so only that release is ever ignored.
    if (event.kind == Kind::Down)
        ignoreNextUp_ = false;
    else if (event.kind == Kind::DoubleClick)
        moTray_DblClick(event.button);
    else if (event.kind == Kind::Up)
        moTray_MouseUp(event.button);
}

void EngineTray::moTray_DblClick(int button)
{
    if (button != platform::tray_button::Left)
        return;
    ignoreNextUp_ = true;
    engine_.EngineState(!engine_.EngineState());
    engine_.Hided(true);
}

void EngineTray::moTray_MouseUp(int button)
{
    MainWindowPort* frm = engine_.MainWindow();
    if (!frm)
        return;
    if (button == platform::tray_button::Left) {
        if (ignoreNextUp_) {
            ignoreNextUp_ = false;
            return;
        }
        if (frm->isVisible()) {
            engine_.Hided(true);
        } else {
            frm->setNormalState();
            engine_.Hided(false);
            if (clsWndUtils* utils = engine_.moWndUtils())
                utils->MakeTopMost(static_cast<platform::WindowHandle>(frm->windowHandle()));
        }
    } else if (button == platform::tray_button::Right) {
        showTrayMenu();
    }
}

void EngineTray::showTrayMenu()
{
    MainWindowPort& frm = *engine_.MainWindow();
    const TwipsSize menu = frm.loadTrayMenu();
    const platform::Point cursor = platform::desktop().cursorPosition();
    const int x = cursor.x * kTwipsPerPixel;
    const int y = cursor.y * kTwipsPerPixel;
    frm.placeTrayMenu(menuEdge(x, menu.width), menuEdge(y, menu.height));
}

} // namespace pel::engine
