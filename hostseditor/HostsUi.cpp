#include "hostseditor/HostsUi.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/ListBoxEx.h"
#include "controls/Seg.h"
#include "hostseditor/clsHosts.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <stdexcept>

namespace pel::hosts {

QString qs(const std::string& text)
{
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

QString listText(std::string_view row)
{
    // A character takes at most 4 bytes in UTF-8: this many bytes hold more
    // characters than are shown.
    constexpr std::size_t kBytes = static_cast<std::size_t>(kListRowMaxChars) * 4 + 4;
    const std::string_view start = row.substr(0, kBytes);
    QString text = QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size()));
    if (start.size() == row.size() && text.size() <= kListRowMaxChars)
        return text;
    text.truncate(kListRowMaxChars - 1);
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text + QChar(0x2026);
}

} // namespace pel::hosts
