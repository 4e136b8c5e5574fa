#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;

namespace pel::controls {
class HoverControl;
}
namespace pel::engine {
class clsMain;
}

namespace pel::app {

class frmMain;

// The first-run window: an introduction to the program and its two engine
// modes, the versions of the browser and of the program, links to the maker's
// home and support pages, and the version box that lists the versions of the
// engine and of every plug-in.
class frmFirstTime : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 10065;
    static constexpr int kClientHeight = 5370;

    frmFirstTime(frmMain& owner, engine::clsMain& engine);

    // The text of the version box: six lines, each ended by CR LF; nothing when
    // a plug-in cannot be created or has no version.
    std::optional<std::string> VersionInfoText() const;
    // Shows the version box, or language text 147 when it cannot be made.
    void ShowVersionInfo();

    void cmdHelp_Click();
    void Label6_Click();

    QLabel* pctLogo = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblIEVersion = nullptr;
    QLabel* Label8 = nullptr;
    controls::HoverControl* cmdVersionInfo = nullptr;
    controls::HoverControl* cmdHelp = nullptr;
    controls::HoverControl* cmdClose = nullptr;

private:
    frmMain& owner_;
    engine::clsMain& engine_;
};

// The browser's version as major, minor and build numbers joined by full stops.
std::string browserVersionText(const engine::clsMain& engine);

} // namespace pel::app
