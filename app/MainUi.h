#pragma once

// What the main program's windows share: their control kinds, the way they
// build their controls from a design table, the form font and text helpers.

#include "controls/ControlTable.h"
#include "controls/Twips.h"
#include "platform/desktop/FormFrame.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace pel::controls {
class HoverControl;
}

namespace pel::app {

// The program's title: the caption of the main window and of its message boxes.
inline constexpr char kProgramTitle[] = "Tavro Pelmora Ruzazavav";

// Twips to pixels (15 twips to the pixel).
constexpr int tw(int twips)
{
    return controls::twipsToPixels(twips);
}

QString qs(const std::string& text);
std::string utf8(const QString& text);

// The kinds of control the main program's windows are made of.
enum class MainKind {
    ToggleButton, // skinned button that stays pressed (Value 0) or raised (1)
    SkinButton,   // skinned push button
    HoverButton,  // hover button (HoverControl)
    Panel,        // caption panel (FXPanel) holding other controls
    ValuePanel,   // caption panel showing a value as its caption
    Label,        // caption text on a white ground
    TextBox,      // multi-line read-only text box
    EditBox,      // one-line text box
    MemoBox,      // multi-line text box
    List,         // borderless list box (ListBoxEx)
    Counter,      // seven-segment counter (Seg)
    Led,          // LED light (Ledlight)
    Picture,      // picture box the window draws into
    CheckBox,     // check box (its caption may carry an access key, "&")
    OptionButton, // option button; those of one parent exclude each other
};

// One control of a window's design (see controls/ControlTable.h).
struct MainControlRow {
    const char* name;
    MainKind kind;
    const char* parent;
    controls::TwipsRect twips;
    const char* caption;
    int textNumber;
    std::uint32_t backColor; // 0x00BBGGRR; kDesignColour keeps the kind's own
    controls::ControlSlot slot;
    const char* tip = nullptr; // the design's tooltip, where it gives one
};

inline constexpr std::uint32_t kDesignColour = 0xFFFFFFFF;

// Builds the design's controls under `client`.
void buildMainControls(QWidget* client, std::span<const MainControlRow> rows);

// The window flags of the main program's fixed dialogs: a tool window (not on
// the task bar) with a title bar and a close box only, of a fixed size.
inline constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame);

// Names a fixed dialog by its design name, gives it its caption, the form font
// and a white ground, and holds it to its frame (platform::keepFormFrame).
void setUpDialog(QWidget* dialog, const char* name, const QString& caption);

// Gives `window` the designs' form font ("MS Sans Serif", 8 points, drawn with
// its screen stand-in), which its plain labels, text boxes and menus then use
// and which the self-drawn controls take as their ambient font.
void setFormFont(QWidget* window);

// Enables or disables a hover button with the text colour the windows give it:
// the system's button text when enabled, white when disabled.
void setHoverEnabled(controls::HoverControl* button, bool on);

// `text` split at NUL characters; a trailing NUL ends the last piece and adds
// no empty one after it ("a\0b\0" gives "a", "b"; "" gives nothing).
std::vector<std::string> splitAtNul(const std::string& text);

} // namespace pel::app
