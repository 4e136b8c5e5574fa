#pragma once

// The controls of a plug-in window as its design lists them: one table of
// name, kind, container, position and size in twips, text number and English
// design text. buildControls() creates them in table order, so the table is
// also the keyboard's tab order.

#include <cstdint>
#include <span>

class QWidget;

namespace pel::controls {
class HoverControl;
}

namespace pel::plugins {

enum class ControlKind {
    Panel,    // caption panel (FXPanel), without border
    Button,   // hover button (HoverControl)
    TextBox,  // one-line text box
    CheckBox, // check box
    Grid,     // grid (vbalGrid)
};

inline constexpr std::uint32_t kOwnColor = 0xFFFFFFFFu;

struct ControlDesign {
    const char* name;
    ControlKind kind;
    const char* container; // name of an earlier control of the table; null: the window's client area
    int left;
    int top;
    int width;
    int height;
    int textNumber; // -1: not translated
    const char* caption;
    std::uint32_t backColor = kOwnColor; // 0x00BBGGRR
};

// Twips to pixels (15 twips to the pixel).
constexpr int tw(int twips)
{
    return twips / 15;
}

// Enables or disables a hover button with the text colour the windows give it:
// the system's button text when enabled, white when disabled.
void setButtonEnabled(controls::HoverControl* button, bool on);

// Creates the controls of `design` on `client`, each with its name (objectName),
// geometry, design text and text number. Find them with client->findChild.
void buildControls(QWidget* client, std::span<const ControlDesign> design);

} // namespace pel::plugins
