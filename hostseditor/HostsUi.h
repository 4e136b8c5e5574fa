#pragma once

// What the hosts editor's windows share: their titles, geometry in twips and the
// way they build their panels and buttons.

#include <QString>

#include <cstdint>
#include <string>

class QWidget;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::hosts {

// Title of the program's message boxes and of the comment dialog.
inline constexpr char kProgramTitle[] = "Tavro Hosts Editor";
// The main window's caption once a file is chosen: this, then the file's path.
inline constexpr char kCaptionPrefix[] = "Tavro Host Editor - ";
// Title of the question before rows are removed.
inline constexpr char kRemoveTitle[] = "Tavro Host Editor";

// Twips to pixels (15 twips to the pixel).
constexpr int tw(int twips)
{
    return twips / 15;
}

QString qs(const std::string& text);
std::string utf8(const QString& text);

// The text with number `number` of the editor's language pack.
std::string langText(int number);

// A caption panel at (x, y, w, h) twips in colour `color` (0x00BBGGRR), without border.
controls::FXPanel* makePanel(QWidget* parent, std::uint32_t color, int x, int y, int w, int h);
// A hover button at (x, y, w, h) twips with its design caption and text number.
controls::HoverControl* makeButton(QWidget* parent, const char* name, const QString& caption, int textNumber,
                                   std::uint32_t backColor, int x, int y, int w, int h);
// Enables or disables a hover button with the text colour the windows give it:
// the system's button text when enabled, white when disabled.
void setButtonEnabled(controls::HoverControl* button, bool on);

// True when `text` can go into a row; otherwise tells the user why and returns false.
bool acceptRowText(const QString& text);

} // namespace pel::hosts
