#pragma once

#include "app/TrayLeds.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QFrame;

namespace pel::controls {
class FXPanel;
class HoverControl;
class Ledlight;
} // namespace pel::controls

namespace pel::app {

class frmMain;

// The menu at the tray icon: eight items that act on the program, seven lights
// showing the engine and browser settings as they were when it opened, and
// "Change", which opens the options. A borderless top-most window; it closes
// itself after a command. Its items work from the keyboard too: Tab moves
// between them, Space or Enter runs one, Escape closes the menu.
class frmTrayMenu : public QWidget {
    Q_OBJECT
public:
    // `readings` gives the lights' readings, taken once when the menu loads.
    frmTrayMenu(frmMain& main, std::function<TrayReadings()> readings);
    ~frmTrayMenu() override;

    // True while a tray menu is loaded (the mouse hook reads it).
    static bool TrayMenuOpen();

    // Sets the seven lights from fresh readings.
    void RefreshLeds();
    // Runs item `index` (0 to 7) as a click on it does, then unloads the menu.
    void lblSel_Click(int index);
    void cmdChange_Click();
    // The hover highlight, one tick of tmrFocus.
    void tmrFocus_Timer();

    // What each item does; the main window's handlers by default.
    void setCommand(int index, std::function<void()> command);

    controls::FXPanel* pnlContainer = nullptr;
    QLabel* Image1 = nullptr;
    std::array<controls::Ledlight*, 7> leds{};
    controls::Ledlight*& ledCommon = leds[0];
    controls::Ledlight*& ledMessenger = leds[1];
    controls::Ledlight*& ledFloating = leds[2];
    controls::Ledlight*& ledGIF = leds[3];
    controls::Ledlight*& ledFlash = leds[4];
    controls::Ledlight*& ledBackGround = leds[5];
    controls::Ledlight*& ledTransitions = leds[6];
    controls::HoverControl* cmdChange = nullptr;
    QLabel* Line1 = nullptr;
    QLabel* Line2 = nullptr;
    std::array<QLabel*, 8> lblSel{};
    QTimer tmrFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void highlight(QLabel* item, bool on);

    frmMain& main_;
    std::function<TrayReadings()> readings_;
    std::array<std::function<void()>, 8> commands_;
};

} // namespace pel::app
