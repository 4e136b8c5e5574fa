#include "app/frmTrayMenu.h"

#include "app/MainUi.h"
#include "app/frmMain.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/Ledlight.h"
#include "engine/clsWndUtils.h"
#include "platform/desktop/Desktop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include <span>

namespace pel::app {

namespace {

constexpr int kClientWidth = 3180;
constexpr int kClientHeight = 5040;

int g_openMenus = 0;

QString labelStyle(bool highlighted)
{
    return highlighted ? QStringLiteral("QLabel { background: palette(highlight); color: white; }")
                       : QStringLiteral("QLabel { background: transparent; color: black; }");
}

} // namespace

frmTrayMenu::frmTrayMenu(frmMain& main, std::function<TrayReadings()> readings)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , main_(main)
    , readings_(std::move(readings))
{
    using controls::into;
    using controls::kNoText;
    using K = MainKind;
    setObjectName(QStringLiteral("frmTrayMenu"));
    setWindowTitle(QStringLiteral("Tray"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFormFont(this);
    const auto D = kDesignColour;
    // Lights top to bottom, each with its label; then Change, Line1 and the
    // items in their order on the menu (Line2 between the fifth and the sixth).
    const MainControlRow rows[] = {
        // clang-format off
        {"pnlContainer", K::Panel, nullptr, {0, 0, kClientWidth, kClientHeight}, "", kNoText, 0xFFFFFF, into(pnlContainer)},
        {"Image1", K::Picture, "pnlContainer", {15, 15, 285, kClientHeight - 30}, "", kNoText, D, into(Image1)},
        {"ledCommon", K::Led, "pnlContainer", {420, 120, 270, 255}, "", kNoText, D, into(leds[0])},
        {"Label1", K::Label, "pnlContainer", {780, 135, 2300, 240}, "Common popups", 176, D, {}},
        {"ledMessenger", K::Led, "pnlContainer", {420, 420, 270, 255}, "", kNoText, D, into(leds[1])},
        {"Label2", K::Label, "pnlContainer", {780, 435, 2300, 240}, "Messenger popups", 177, D, {}},
        {"ledFloating", K::Led, "pnlContainer", {420, 720, 270, 255}, "", kNoText, D, into(leds[2])},
        {"Label3", K::Label, "pnlContainer", {780, 735, 2300, 240}, "Floating ads", 178, D, {}},
        {"ledGIF", K::Led, "pnlContainer", {420, 1020, 270, 255}, "", kNoText, D, into(leds[3])},
        {"Label4", K::Label, "pnlContainer", {780, 1035, 2300, 240}, "GIF animations", 179, D, {}},
        {"ledFlash", K::Led, "pnlContainer", {420, 1320, 270, 255}, "", kNoText, D, into(leds[4])},
        {"Label5", K::Label, "pnlContainer", {780, 1335, 2300, 240}, "Flash animations", 180, D, {}},
        {"ledBackGround", K::Led, "pnlContainer", {420, 1620, 270, 255}, "", kNoText, D, into(leds[5])},
        {"Label6", K::Label, "pnlContainer", {780, 1635, 2300, 240}, "Background sounds", 181, D, {}},
        {"ledTransitions", K::Led, "pnlContainer", {420, 1920, 270, 255}, "", kNoText, D, into(leds[6])},
        {"Label7", K::Label, "pnlContainer", {780, 1935, 2300, 240}, "Page transitions", 182, D, {}},
        {"cmdChange", K::HoverButton, "pnlContainer", {780, 2280, 1200, 285}, "Change", 183, D, into(cmdChange)},
        {"Line1", K::Label, "pnlContainer", {360, 2685, 2760, 15}, "", kNoText, D, into(Line1)},
        {"lblSel0", K::Label, "pnlContainer", {360, 2760, 2760, 270}, "PEL main console", 91, D, into(lblSel[0])},
        {"lblSel2", K::Label, "pnlContainer", {360, 3030, 2760, 270}, "Scrubdeck Pro", 93, D, into(lblSel[2])},
        {"lblSel3", K::Label, "pnlContainer", {360, 3300, 2760, 270}, "Fillbee!", 94, D, into(lblSel[3])},
        {"lblSel4", K::Label, "pnlContainer", {360, 3570, 2760, 270}, "Findlet", 95, D, into(lblSel[4])},
        {"lblSel7", K::Label, "pnlContainer", {360, 3840, 2760, 270}, "Host manager", 184, D, into(lblSel[7])},
        {"Line2", K::Label, "pnlContainer", {360, 4155, 2760, 15}, "", kNoText, D, into(Line2)},
        {"lblSel5", K::Label, "pnlContainer", {360, 4215, 2760, 270}, "Panic!", 96, D, into(lblSel[5])},
        {"lblSel1", K::Label, "pnlContainer", {360, 4485, 2760, 270}, "Surf to Support site", 92, D, into(lblSel[1])},
        {"lblSel6", K::Label, "pnlContainer", {360, 4755, 2760, 270}, "Quit program", 97, D, into(lblSel[6])},
        // clang-format on
    };
    buildMainControls(this, std::span<const MainControlRow>(rows));
    setFixedSize(tw(kClientWidth), tw(kClientHeight));
    pnlContainer->setLightBorder(0xE0E0E0);
    pnlContainer->setDarkBorder(0xC0C0C0);
    Image1->setPalette(QPalette(QColor(0x33, 0x66, 0x99)));
    for (QLabel* line : {Line1, Line2})
        line->setStyleSheet(QStringLiteral("background: #a0a0a0;"));
    // Tab reaches the items in their order on the menu, then Change.
    const int order[] = {0, 2, 3, 4, 7, 5, 1, 6};
    QWidget* previous = nullptr;
    for (int i : order) {
        QLabel* item = lblSel[i];
        item->setFocusPolicy(Qt::StrongFocus);
        item->setAccessibleName(item->text());
        item->installEventFilter(this);
        item->setContentsMargins(tw(60), 0, 0, 0);
        highlight(item, false);
        if (previous)
            setTabOrder(previous, item);
        previous = item;
    }
    setTabOrder(previous, cmdChange);

    commands_ = {
        [this] {
            main_.setWindowState(main_.windowState() & ~Qt::WindowMinimized);
            main_.showMain();
        },
        [this] { main_.mnuAbout_Click(); },
        [this] { main_.mnuScrubly_Click(); },
        [this] { main_.mnuFillbee_Click(); },
        [this] { main_.mnuFavo_Click(); },
        [this] { main_.cmdPanic_Click(); },
        [this] { main_.mnuQuit_Click(); },
        [this] { main_.MnuHost_Click(); },
    };
    connect(cmdChange, &controls::HoverControl::Click, this, &frmTrayMenu::cmdChange_Click);
    tmrFocus.setInterval(20);
    connect(&tmrFocus, &QTimer::timeout, this, &frmTrayMenu::tmrFocus_Timer);

    // Load: translate, mark the menu open, set the lights.
    main_.translate(this);
    for (QLabel* item : lblSel)
        item->setAccessibleName(item->text());
    ++g_openMenus;
    RefreshLeds();
    tmrFocus.start();
}

frmTrayMenu::~frmTrayMenu()
{
    --g_openMenus;
}

bool frmTrayMenu::TrayMenuOpen()
{
    return g_openMenus > 0;
}

void frmTrayMenu::setCommand(int index, std::function<void()> command)
{
    commands_.at(static_cast<std::size_t>(index)) = std::move(command);
}

void frmTrayMenu::RefreshLeds()
{
    const std::array<int, 7> colours = trayLedColours(readings_());
    for (std::size_t i = 0; i < leds.size(); ++i)
        leds[i]->setColor(colours[i]);
}

void frmTrayMenu::lblSel_Click(int index)
{
    // The menu disappears before a command that may take a while.
    hide();
    QCoreApplication::processEvents();
    if (const auto& command = commands_.at(static_cast<std::size_t>(index)))
        command();
    close();
}

void frmTrayMenu::cmdChange_Click()
{
    // The menu is unloaded before the options open: it goes once this handler
    // has returned (it runs inside one of its controls), and the options open
    // after that.
    frmMain& main = main_;
    close();
    QTimer::singleShot(0, &main, [&main] {
        engine::clsWndUtils* utils = main.engineWindowUtils();
        if (utils)
            utils->ForceTopMost(true);
        main.mnuOptions_Click();
        if (utils)
            utils->ForceTopMost(false);
    });
}

void frmTrayMenu::highlight(QLabel* item, bool on)
{
    item->setStyleSheet(labelStyle(on));
    item->setProperty("highlighted", on);
}

namespace {

engine::TwipsRect twipsOf(QPoint topLeft, QSize size)
{
    constexpr int k = controls::kDesignTwipsPerPixel;
    return {topLeft.x() * k, topLeft.y() * k, size.width() * k, size.height() * k};
}

} // namespace

void frmTrayMenu::tmrFocus_Timer()
{
    const engine::clsWndUtils* utils = main_.engineWindowUtils();
    const engine::TwipsRect form = twipsOf(pos(), size());
    const engine::TwipsRect container = twipsOf(pnlContainer->pos(), pnlContainer->size());
    for (QLabel* item : lblSel) {
        // Strict on all four edges, as the window utilities test it.
        const bool over =
            isVisible() && utils && utils->IsMouseOverControl(twipsOf(item->pos(), item->size()), container, form);
        const bool on = over || item->hasFocus();
        if (item->property("highlighted").toBool() != on)
            highlight(item, on);
    }
}

bool frmTrayMenu::eventFilter(QObject* watched, QEvent* event)
{
    for (std::size_t i = 0; i < lblSel.size(); ++i) {
        if (watched != lblSel[i])
            continue;
        if (event->type() == QEvent::MouseButtonRelease) {
            lblSel_Click(static_cast<int>(i));
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                lblSel_Click(static_cast<int>(i));
                return true;
            }
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            tmrFocus_Timer();
    }
    return QWidget::eventFilter(watched, event);
}

void frmTrayMenu::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace pel::app
