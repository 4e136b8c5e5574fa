// Pictures of the main program's windows, rendered offscreen at device pixel
// ratios 1 and 2 (the second run, app_pictures_ratio2) into build/pictures, for a look by eye, and the
// geometry rules that the pictures must show: each layout's client area, no
// control outside it that Tab could reach, no overlapping engine buttons.
#include "app/frmAddNew.h"
#include "app/frmAllowed.h"
#include "app/frmFirstTime.h"
#include "app/frmLogMemo.h"
#include "app/frmMain.h"
#include "app/frmMessenger.h"
#include "app/frmNaviError.h"
#include "app/frmOptions.h"
#include "app/frmTerminatedPopups.h"
#include "app/frmTooOld.h"
#include "app/frmTrayMenu.h"
#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/Seg.h"
#include "engine/Rule.h"
#include "engine/clsMain.h"
#include "engine/clsWndUtils.h"
#include "engine/modEnum.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"
#include "testing/WindowPicture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QRadioButton>

#include <filesystem>
#include <functional>
#include <string>

using namespace pel;

namespace {

// Stands in for the program's texts: the engine gets this function and receives a made-up text for
// each number, so 104 gives "T104". Such texts appear as they are in the pictures.
std::string text(int n)
{
    return "T" + std::to_string(n);
}

// Renders `window` into pictures/<name>@<ratio>x.png at the screen's device
// pixel ratio: 1, or 2 where the test runs under QT_SCALE_FACTOR=2.
void savePicture(QWidget& window, const std::string& name)
{
    window.ensurePolished();
    // The cast drops any fraction, so the file name holds a whole number: a ratio of 2.0 gives
    // "frmMain-tall@2x", and 1.5 would give "@1x".
    const int ratio = static_cast<int>(window.devicePixelRatioF());
    EXPECT_FALSE(test::saveWindowPicture(window, name + "@" + std::to_string(ratio) + "x").empty());
}

// The members are built in the order written and destroyed in reverse. The platform root must
// therefore stay first, and the engine before the window that refers to it.
class WindowPicturesTest : public ::testing::Test {
protected:
    test::ScopedPlatformRoot machine;
    test::TempDir folder;
    engine::clsMain engine{folder.path(), text};
    app::frmMain frm{engine};
};

// Whether `w` lies inside the client area, wholly.
bool insideClient(const app::frmMain& frm, const QWidget* w)
{
    const QWidget* client = frm.centralWidget();
    // The position is mapped into the client area's own coordinates, so a control nested in a
    // panel is judged like a direct child. Touching the edge counts as inside; one pixel beyond it
    // does not.
    const QRect r(w->mapTo(client, QPoint(0, 0)), w->size());
    return client->rect().contains(r);
}

} // namespace

TEST_F(WindowPicturesTest, EachLayoutShowsItsClientAreaAndNothingReachableOutsideIt)
{
    struct Layout {
        const char* name;
        int height;
        int clientTwips;
    };
    const Layout layouts[] = {
        {"frmMain-short", app::frmMain::kShortHeight, 1960},
        {"frmMain-tall", app::frmMain::kTallHeight, 3315},
        {"frmMain-diagnostic", app::frmMain::kDiagnosticHeight, 6120},
    };
    // The texts are set once, before the loop, so that all three layouts are checked and drawn
    // with the same content, including an address too long for the list.
    frm.setStatusText("Maximum amount of browsers reached (max 40) - please close some.");
    frm.setCounterText("1234567");
    frm.addActiveItem("http://www.example.com/a/very/long/address/that/does/not/fit/into/the/list/at/all/index.html",
                      7);
    frm.queueAdd("NEW_WIN_DIS:, 1234");
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        // The short and tall layouts go through the switch between the two; that switch takes only
        // a bool, so the diagnostic height is set directly.
        if (l.height == app::frmMain::kShortHeight)
            frm.setTallLayout(false);
        else if (l.height == app::frmMain::kTallHeight)
            frm.setTallLayout(true);
        else
            frm.setHeightTwips(l.height);
        // One pixel is 15 twips and the division drops the rest: 1960 twips give 130 pixels, 3315
        // give 221 and 6120 give 408.
        EXPECT_EQ(frm.centralWidget()->height(), l.clientTwips / 15);
        EXPECT_EQ(frm.height(), frm.menuBar()->sizeHint().height() + l.clientTwips / 15);
        // The search goes through all levels, so controls inside panels are checked too.
        for (QWidget* w : frm.centralWidget()->findChildren<QWidget*>()) {
            // The window is never shown in this test, so isVisible() would be false for every
            // control and nothing would be checked. isVisibleTo() tells whether a control would
            // appear once the window does.
            if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&frm)) {
                EXPECT_TRUE(insideClient(frm, w)) << w->objectName().toStdString();
            }
        }
        EXPECT_LE(frm.cmdStrict->geometry().bottom(), frm.cmdPanic->geometry().top()) << "Panic! covers Strict";
        savePicture(frm, l.name);
    }
}

TEST_F(WindowPicturesTest, TheBrowserLimitMessageReadsWholeInEveryLayout)
{
    const std::string limit = engine::clsWndUtils::kLimitMessage;
    frm.show();
    const auto* shown = frm.pnlInfo->findChild<QLabel*>(QStringLiteral("lblCaption"));
    ASSERT_NE(shown, nullptr);
    const struct {
        const char* name;
        std::function<void()> layout;
    } layouts[] = {
        {"frmMain-short-limit", [&] { frm.setTallLayout(false); }},
        {"frmMain-tall-limit", [&] { frm.setTallLayout(true); }},
        {"frmMain-diagnostic-limit", [&] { frm.setHeightTwips(app::frmMain::kDiagnosticHeight); }},
    };
    for (const auto& l : layouts) {
        // The layout comes first and the text second, so that the message is set at the panel size
        // that is then measured. The events in between let pending layout work finish before the
        // label's width is read.
        l.layout();
        frm.setStatusText(limit);
        QCoreApplication::processEvents();
        // A shortened text would pass the width check below, so the label must first hold the
        // message unchanged.
        EXPECT_EQ(shown->text().toStdString(), limit) << l.name;
        // Measured with the label's font of this moment, so a change of type made to fit the
        // message is taken into account.
        EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(shown->text()), shown->width()) << l.name;
        EXPECT_TRUE(frm.centralWidget()->rect().contains(
            QRect(frm.pnlInfo->mapTo(frm.centralWidget(), QPoint()), frm.pnlInfo->size())))
            << l.name;
        savePicture(frm, l.name);
    }
    // Set after the long message on purpose: type that was made smaller for the limit message and
    // not set back would show here.
    frm.setStatusText("T104");
    EXPECT_EQ(frm.pnlInfo->font().pointSizeF(), 8.0) << "a short status keeps the design's type";
}

TEST_F(WindowPicturesTest, AWatchdogScanShowsTheBarsAndTheCountdown)
{
    platform::sim::Driver driver;
    engine.ReadINI(frm); // the engine writes into this window
    frm.setHeightTwips(app::frmMain::kDiagnosticHeight);
    frm.show();
    platform::sim::WindowSpec other;
    other.className = "Notepad";
    other.title = "notes";
    driver.createWindow(other); // a change: the next step scans
    // Emptied first, so that bars found afterwards can only come from the tick below, which is
    // called directly and waits for no timer.
    frm.PctSpectro->clear();
    engine.WatchDog().WatchDogTick();
    const QPixmap bars = frm.PctSpectro->pixmap();
    ASSERT_FALSE(bars.isNull()) << "no bars drawn";
    const QImage image = bars.toImage();
    int red = 0;
    // Each comparison adds 0 or 1, so this counts pixels. Pure red (255, 0, 0) counts; white (255,
    // 255, 255) does not, because its green is not below 50.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y).red() > 100 && image.pixelColor(x, y).green() < 50;
    EXPECT_GT(red, 7) << "seven bars of at least one segment";
    EXPECT_EQ(frm.pnlRepeater->caption().toStdString(), "0");
    savePicture(frm, "frmMain-diagnostic-scan");
}

TEST_F(WindowPicturesTest, ClosedListAndSiteInfoBox)
{
    frm.AddToTerminatedList("http://ads.example/pop");
    frm.AddToTerminatedList("T115 http://blocked.example/");
    app::frmTerminatedPopups list(frm);
    list.Fill();
    app::frmLogMemo box(frm);
    // The fields are parted by NUL bytes, so the string needs an explicit length; without one it
    // would end after "Title". The literal is broken before the date because "\0" followed by "20"
    // would be read as the single octal escape \020.
    box.Fill(std::string("Title\0http://site.example/\0"
                         "2024-01-01\0Memo line\0name\0*.example\0user\0secret\0p\0al",
                         75));
    savePicture(list, "frmTerminatedPopups");
    savePicture(box, "frmLogMemo");
}

TEST_F(WindowPicturesTest, TrayMenu)
{
    app::TrayReadings readings;
    readings.engineOn = true;
    readings.naturalMode = false;
    readings.gifAnimations = true;
    readings.pageTransitions = true;
    // The callback refers to the local readings, so the menu is deleted below while they still
    // exist.
    auto* menu = new app::frmTrayMenu(frm, [&] { return readings; });
    savePicture(*menu, "frmTrayMenu");
    delete menu;
}

// Whether every control that Tab can reach lies wholly inside the dialog.
void expectReachableInside(QWidget& dialog)
{
    // A control outside is reported and the loop goes on, so one run names every misplaced control
    // of the dialog.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&dialog))
            continue;
        const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        EXPECT_TRUE(dialog.rect().contains(r))
            << dialog.objectName().toStdString() << " " << w->objectName().toStdString();
    }
}

TEST_F(WindowPicturesTest, RuleEditorNoticesAssistantAndServiceDialogs)
{
    platform::sim::Driver driver;
    namespace rt = engine::rule_type;
    ASSERT_TRUE(engine.Rules()
                    .Assign({{rt::Allow, "example"},
                             {rt::Disallow, "ads.example"},
                             {rt::Block, "tracker"},
                             {rt::Window, std::string("Offer - Special deal\1PopupClass")}})
                    .ok());
    app::frmAllowed rules(frm, engine);
    // Two windows of three fields each, every field but the last ended by the byte 1. The numbers
    // stand in literals of their own because "\1" directly followed by "12" would be read as the
    // octal escape \112, the letter J.
    const std::string windows = std::string("Notepad\1notes - Editor\1") + "12\1Chat\1Friends\1" + "13";
    app::frmAddNew address(frm, engine);
    ASSERT_TRUE(address.Prepare(std::nullopt, "example"));
    // The list of windows comes from this callback instead of the desktop, which keeps the picture
    // the same in each run. It holds its own copy of the text.
    app::frmAddNew manual(frm, engine, {[windows] { return windows; }, {}});
    ASSERT_TRUE(manual.Prepare(3, {}));
    app::frmFirstTime first(frm, engine);
    app::frmTooOld old(frm, engine);
    app::frmOptions options(frm, engine, nullptr);
    app::frmMessenger messenger(frm, engine);
    messenger.DetectState();
    const platform::BrowserPtr browser = driver.openBrowser("about:blank");
    // The assistant comes back as a plain pointer, while the other dialogs are locals. This test
    // deletes it at the end, before the browser and the main window go. The checks after the null
    // test do not leave the function early, so the deletion is reached.
    app::frmNaviError* assistant =
        app::frmNaviError::ShowDialog(frm, engine, browser->hwnd(), "http://unreachable.example/path", "",
                                      {"http://a.example/", "http://b.example/"});
    ASSERT_NE(assistant, nullptr);
    QCoreApplication::processEvents(); // the shown assistant lays out its list
    struct Shot {
        QWidget* dialog;
        const char* name;
    };
    const Shot shots[] = {
        {&rules, "frmAllowed"},        {&address, "frmAddNew-address"},
        {&manual, "frmAddNew-window"}, {&first, "frmFirstTime"},
        {&old, "frmTooOld"},           {&messenger, "frmMessenger"},
        {assistant, "frmNaviError"},   {&options, "frmOptions"},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        expectReachableInside(*shot.dialog);
        savePicture(*shot.dialog, shot.name);
    }
    delete assistant;
}
