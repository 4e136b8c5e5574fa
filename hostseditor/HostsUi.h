#pragma once

// What the hosts editor's windows share: their titles, geometry in twips and the
// way they build their panels and buttons.

#include "controls/ControlTable.h"
#include "controls/Twips.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::hosts {

class clsHosts;

// Title of the program's message boxes and of the comment dialog.
inline constexpr char kProgramTitle[] = "Tavro Hosts Editor";
// The main window's caption once a file is chosen: this, then the file's path.
inline constexpr char kCaptionPrefix[] = "Tavro Host Editor - ";
// Title of the question before rows are removed.
inline constexpr char kRemoveTitle[] = "Tavro Host Editor";

// Twips to pixels (15 twips to the pixel).
constexpr int tw(int twips)
{
    return controls::twipsToPixels(twips);
}

// How many characters a text box of the windows takes.
inline constexpr int kBoxMaxLength = 100;

QString qs(const std::string& text);
std::string utf8(const QString& text);

// The text with number `number` of the editor's language pack.
std::string langText(int number);

// The kinds of control the editor's windows are made of.
enum class HostsKind {
    Panel,     // caption panel (FXPanel) in its colour, without border
    Button,    // hover button in its colour
    Label,     // caption text
    TextBox,   // one-line text box of kBoxMaxLength characters
    List,      // the editor's list of rows (ListBoxEx)
    ScrollBar, // horizontal scroll bar
    Counter,   // seven-segment counter (Seg)
};

// One control of a window's design (see controls/ControlTable.h).
struct HostsControlRow {
    const char* name;
    HostsKind kind;
    const char* parent;
    controls::TwipsRect twips;
    const char* caption;
    int textNumber;
    std::uint32_t backColor; // 0x00BBGGRR, for panels and buttons
    controls::ControlSlot slot;
};

// Builds the design's controls under `client`.
void buildHostsControls(QWidget* client, std::span<const HostsControlRow> rows);

// Enables or disables a hover button with the text colour the windows give it:
// the system's button text when enabled, white when disabled.
void setButtonEnabled(controls::HoverControl* button, bool on);

// True when `typed`, which replaces `before`, brings no control character into a
// row (those `before` held stay allowed); otherwise tells the user why and
// returns false.
bool acceptRowText(std::string_view before, std::string_view typed);

// A row's text is UTF-8 when its bytes are valid UTF-8 (plain ASCII among them);
// any other row is Windows-1252, one character per byte, as other programs of
// the system write it. A row is shown, edited and stored back in its own
// encoding; new rows are UTF-8.
bool rowIsUtf8(std::string_view row);
// The text of bytes of a row in the row's encoding.
QString rowText(std::string_view bytes, bool utf8);
// The bytes of `typed` for a row in the given encoding; nothing, after telling
// the user, when Windows-1252 lacks a character of it.
std::optional<std::string> typedRowBytes(const QString& typed, bool utf8);

// The rows that hold `typed` as their encoding writes it (see clsHosts::Find):
// a UTF-8 row holds its UTF-8 bytes, any other row its Windows-1252 bytes.
std::vector<int> findTyped(const clsHosts& hosts, const std::string& typed);

// The most characters a list entry shows of a row: more than a list row shows
// across the widest screen.
inline constexpr int kListRowMaxChars = 1024;

// The text a list entry shows for `row` (in the row's encoding): the row, or its
// start elided with "…" when it is longer than kListRowMaxChars characters. Only
// that start is read.
QString listText(std::string_view row);

} // namespace pel::hosts
