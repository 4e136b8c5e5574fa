/*
 * Builds the editor's controls from a design table and moves row text between stored bytes and Qt
 * strings. Each row's own bytes decide whether it is read as UTF-8 or Windows-1252, and that
 * choice then steers display, storing typed text and searching. Text from the user passes checks
 * that show a message box and report failure, so a caller must stop when one refuses. No state is
 * kept here between calls.
 */
#include "hostseditor/HostsUi.h"

#include "common/langpack/clsLangPack.h"
#include "common/strings/Windows1252.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "hostseditor/clsHosts.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace pel::hosts {

QString qs(const std::string& text)
{
    // The size is passed explicitly, so a zero byte inside the text does not end the conversion
    // early.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::string langText(int number)
{
    return common::g_LangPack().TrRes(number);
}

namespace {

// Called back by buildControlTable for the rows of the design; the new control belongs to `parent`
// through Qt's ownership.
QWidget* makeControl(const HostsControlRow& row, QWidget* parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case HostsKind::Panel: {
        auto* panel = new controls::FXPanel(parent);
        panel->setBorderStyle(0);
        panel->setBackColor(row.backColor);
        if (!caption.isEmpty())
            panel->setCaption(caption);
        return panel;
    }
    case HostsKind::Button: {
        auto* button = new controls::HoverControl(parent);
        button->setBackColor(row.backColor);
        button->setCaption(caption);
        return button;
    }
    case HostsKind::Label: return new QLabel(caption, parent);
    case HostsKind::TextBox: {
        auto* box = new QLineEdit(parent);
        box->setMaxLength(kBoxMaxLength);
        return box;
    }
    case HostsKind::List: return new controls::ListBoxEx(parent, controls::ListBoxEx::Design::HostsEditor);
    case HostsKind::ScrollBar: return new QScrollBar(Qt::Horizontal, parent);
    case HostsKind::Counter: return new controls::Seg(parent);
    }
    // Reached only for a value outside the enumeration, since each kind returns above.
    throw std::logic_error("unknown kind of control");
}

} // namespace

void buildHostsControls(QWidget* client, std::span<const HostsControlRow> rows)
{
    controls::buildControlTable(client, rows, makeControl);
}

void setButtonEnabled(controls::HoverControl* button, bool on)
{
    button->setEnabled(on);
    button->setForeColor(on ? 0x80000012 : 0xFFFFFF);
}

bool acceptRowText(std::string_view before, std::string_view typed)
{
    if (!AddsControlCharacters(before, typed))
        return true;
    platform::MsgBox("A row cannot hold line breaks or other control characters. "
                     "Please remove them from the text.",
                     platform::vbOKOnly + platform::vbExclamation, kProgramTitle);
    return false;
}

bool rowIsUtf8(std::string_view row)
{
    return common::Windows1252::isUtf8(row);
}

QString rowText(std::string_view bytes, bool utf8)
{
    const std::string text = utf8 ? std::string(bytes) : common::Windows1252::decode(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> typedRowBytes(const QString& typed, bool utf8)
{
    // The `hosts::` qualifier is needed: the parameter `utf8` hides the function of that name.
    if (utf8)
        return hosts::utf8(typed);
    if (std::optional<std::string> bytes = common::Windows1252::encode(hosts::utf8(typed)))
        return bytes;
    platform::MsgBox("This row is kept in the Windows-1252 character set, which cannot hold every character "
                     "typed. Please remove those characters from the text.",
                     platform::vbOKOnly + platform::vbExclamation, kProgramTitle);
    return std::nullopt;
}

std::vector<int> findTyped(const clsHosts& hosts, const std::string& typed)
{
    std::vector<int> hits = hosts.Find(typed);
    const std::optional<std::string> narrow = common::Windows1252::encode(typed);
    // When both encodings give the same bytes, as for plain ASCII, one search covers rows of
    // either kind.
    if (!narrow || *narrow == typed)
        return hits;
    // A typed "é" is C3 A9 in UTF-8 but E9 in Windows-1252. A Windows-1252 row holding C3 A9 shows
    // "Ã©", so such a hit is dropped here, and the reverse case below.
    std::erase_if(hits, [&](int row) { return !rowIsUtf8(hosts.Row(row)); });
    std::vector<int> narrowHits = hosts.Find(*narrow);
    std::erase_if(narrowHits, [&](int row) { return rowIsUtf8(hosts.Row(row)); });
    std::vector<int> all;
    all.reserve(hits.size() + narrowHits.size());
    // No row can be in both lists, as each passes just one filter. The merge relies on both being
    // in ascending order.
    std::merge(hits.begin(), hits.end(), narrowHits.begin(), narrowHits.end(), std::back_inserter(all));
    if (all.size() > static_cast<std::size_t>(clsHosts::kMaxFindHits))
        all.resize(static_cast<std::size_t>(clsHosts::kMaxFindHits));
    return all;
}

namespace {

// Whether the start `start` of a longer row is valid UTF-8 but for a character
// cut at its end.
bool startIsUtf8(std::string_view start, bool cut)
{
    // A cut can leave at most 3 bytes of a 4-byte character, so up to 3 are dropped in trying; an
    // uncut row must be valid as it stands.
    for (std::size_t drop = 0; drop <= (cut ? 3u : 0u) && drop <= start.size(); ++drop)
        if (rowIsUtf8(start.substr(0, start.size() - drop)))
            return true;
    return false;
}

} // namespace

QString listText(std::string_view row)
{
    // A character takes at most 4 bytes in UTF-8: this many bytes hold more
    // characters than are shown.
    constexpr std::size_t kBytes = static_cast<std::size_t>(kListRowMaxChars) * 4 + 4;
    // With 1024 characters shown this is 4100 bytes, so even a very long row costs little to
    // decode.
    const std::string_view start = row.substr(0, kBytes);
    const bool cut = start.size() < row.size();
    QString text = rowText(start, startIsUtf8(start, cut));
    if (!cut && text.size() <= kListRowMaxChars)
        return text;
    // Keeps 1023 UTF-16 units, leaving one for the ellipsis. Whatever a character cut at the end
    // decodes to lies beyond them.
    text.truncate(kListRowMaxChars - 1);
    // Truncation may split a surrogate pair; its lone first half is removed.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text + QChar(0x2026);
}

} // namespace pel::hosts
