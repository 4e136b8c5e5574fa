#pragma once

// What the site manager's windows share: their kinds of control, the way they
// build them from a design table, and text helpers.

#include "controls/ControlTable.h"
#include "controls/Twips.h"

#include <QString>

#include <functional>
#include <span>
#include <string>

class QWidget;

namespace pel::siteman {

QString qs(const std::string& text);
std::string utf8(const QString& text);
// Language text `number` as a widget text.
QString langQ(long number);

// The current local date and time as text, in the system's short format, as the
// windows store it with a site.
std::string nowText();

// The kinds of control the site manager's windows are made of.
enum class SiteKind {
    Panel,       // caption panel (FXPanel) without border
    Label,       // caption text, plain text only
    TextBox,     // one-line text box
    PasswordBox, // one-line text box showing "*" for each character
    MemoBox,     // several lines with a vertical scroll bar (class MemoBox)
    CheckBox,    // check box
    HoverButton, // hover button (HoverControl)
    SkinButton,  // skinned push button (ButtonEx)
    Grid,        // grid (vbalGrid) in the site manager's colour
    List,        // borderless list box (ListBoxEx)
    Picture,     // a small picture of the window
    PageView,    // the view of a stored site's page
};

// One control of a window's design (see controls/ControlTable.h). `maxLength`
// limits the characters typed into text and memo boxes (0: no limit of the
// design); text set from code is never cut (TypingLimit, MemoBox).
struct SiteControlRow {
    const char* name;
    SiteKind kind;
    const char* parent;
    controls::TwipsRect twips;
    const char* caption;
    int textNumber;
    int maxLength;
    controls::ControlSlot slot;
};

// Builds the design's controls under `client`, in table order, which is also
// the keyboard's tab order.
void buildSiteControls(QWidget* client, std::span<const SiteControlRow> rows);

// Gives a window of the site manager its look: white ground and a fixed client
// area of the design's size in twips (resizable windows only get the size). A
// fixed one is a fixed dialog, held to its frame (platform::keepFormFrame).
void setClientArea(QWidget* window, int widthTwips, int heightTwips, bool fixed = true);

// Keeps `window` above other windows (the designs' "topmost").
void makeTopMost(QWidget* window);

// Lets a dialog see the keys before its controls: Enter runs `ok` and Escape
// runs `cancel`, whichever of its controls has the focus. Call it once the
// controls are built.
void routeEnterAndEscape(QWidget* window, std::function<void()> ok, std::function<void()> cancel);

} // namespace pel::siteman
