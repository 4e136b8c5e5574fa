/*
 * Turns design tables into Qt widgets and holds the text and window helpers around them.
 * buildMainControls hands its rows to controls::buildControlTable with makeControl as the factory,
 * then goes through them again for the tooltips. makeControl chooses the widget class by the row's
 * kind and leaves both panel kinds to makePanel. Labels, check boxes and option buttons copy the
 * window's font when they are made, so setFormFont, or setUpDialog which calls it, belongs before
 * buildMainControls.
 */
#include "app/MainUi.h"

#include "controls/ButtonEx.h"
#include "controls/FXPanel.h"
#include "controls/FontMap.h"
#include "controls/HoverControl.h"
#include "controls/Ledlight.h"
#include "controls/ListBoxEx.h"
#include "controls/OleColor.h"
#include "controls/Seg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <stdexcept>

namespace pel::app {

QString qs(const std::string& text)
{
    // The size is passed along, so NUL characters inside the text are kept; the data pointer alone
    // would end the text at the first one.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

namespace {

controls::FXPanel* makePanel(const MainControlRow& row, QWidget* parent, const QString& caption)
{
    auto* panel = new controls::FXPanel(parent);
    // A row without a colour of its own makes a panel white, whereas a hover button in makeControl
    // then keeps the colour it was built with.
    panel->setBackColor(row.backColor == kDesignColour ? 0xFFFFFF : row.backColor);
    if (row.kind == MainKind::ValuePanel)
        panel->setFont(controls::FontMap::designFont(QStringLiteral("MS Sans Serif"), 8));
    if (!caption.isEmpty())
        panel->setCaption(caption);
    return panel;
}

QWidget* makeControl(const MainControlRow& row, QWidget* parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case MainKind::ToggleButton:
    case MainKind::SkinButton: {
        auto* button = new controls::ButtonEx(parent);
        button->setCaption(caption);
        if (row.kind == MainKind::ToggleButton) {
            button->setStyle(controls::ButtonEx::ToggleButton);
            // Value 1 is the raised position, so a toggle button starts out not pressed.
            button->setValue(1);
        }
        return button;
    }
    case MainKind::HoverButton: {
        auto* button = new controls::HoverControl(parent);
        if (row.backColor != kDesignColour)
            button->setBackColor(row.backColor);
        button->setCaption(caption);
        return button;
    }
    case MainKind::Panel:
    case MainKind::ValuePanel: return makePanel(row, parent, caption);
    case MainKind::Label: {
        auto* label = new QLabel(caption, parent);
        // By default QLabel guesses the format, and a caption that looks like markup would be
        // shown as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(parent->window()->font());
        return label;
    }
    case MainKind::TextBox: {
        auto* box = new QPlainTextEdit(parent);
        box->setReadOnly(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setFrameShape(QFrame::NoFrame);
        return box;
    }
    case MainKind::EditBox: return new QLineEdit(parent);
    case MainKind::MemoBox: {
        auto* box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return box;
    }
    case MainKind::List: return new controls::ListBoxEx(parent);
    case MainKind::Counter: return new controls::Seg(parent);
    case MainKind::Led: return new controls::Ledlight(parent);
    case MainKind::CheckBox:
    case MainKind::OptionButton: {
        // The cast gives both branches a common type; the conditional operator finds none between
        // QCheckBox* and QRadioButton*.
        QAbstractButton* button = row.kind == MainKind::CheckBox
                                      ? static_cast<QAbstractButton*>(new QCheckBox(caption, parent))
                                      : new QRadioButton(caption, parent);
        button->setFont(parent->window()->font());
        if (row.backColor != kDesignColour) {
            // A child widget does not paint its own Window colour unless this is on, so the
            // palette set below would not show as its ground.
            button->setAutoFillBackground(true);
            QPalette palette = button->palette();
            palette.setColor(QPalette::Window, controls::OleColor::toColor(row.backColor));
            button->setPalette(palette);
        }
        return button;
    }
    case MainKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setAutoFillBackground(true);
        return picture;
    }
    }
    // The switch covers every MainKind and has no default, so a compiler can warn when a new kind
    // lacks its case. Only a value outside the enum gets here.
    throw std::logic_error("unknown kind of control");
}

} // namespace

void buildMainControls(QWidget* client, std::span<const MainControlRow> rows)
{
    controls::buildControlTable(client, rows, makeControl);
    for (const MainControlRow& row : rows) {
        if (!row.tip)
            continue;
        // Needs the control to carry row.name as its object name and to lie somewhere under
        // `client`. It runs after the whole table is built, so nested controls are found too.
        auto* control = client->findChild<QWidget*>(QString::fromLatin1(row.name));
        control->setToolTip(QString::fromUtf8(row.tip));
    }
}

void setFormFont(QWidget* window)
{
    controls::FontMap::installSubstitutions();
    window->setFont(controls::FontMap::toScreen(controls::FontMap::designFont(QStringLiteral("MS Sans Serif"), 8)));
}

void setUpDialog(QWidget* dialog, const char* name, const QString& caption)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(caption);
    setFormFont(dialog);
    dialog->setAutoFillBackground(true);
    dialog->setPalette(QPalette(Qt::white));
    platform::keepFormFrame(dialog, platform::kFixedDialogFrame);
}

void setHoverEnabled(controls::HoverControl* button, bool on)
{
    button->setEnabled(on);
    button->setForeColor(on ? 0x80000012 : 0xFFFFFF);
}

std::vector<std::string> splitAtNul(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // Each round takes one piece and steps over its NUL. "a\0\0b" gives "a" with start 2, then an
    // empty piece with start 3, then "b", which has no NUL after it and ends the loop. Empty
    // pieces in the middle are thus kept.
    while (start < text.size()) {
        const std::size_t nul = text.find('\0', start);
        if (nul == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, nul - start));
        start = nul + 1;
    }
    return pieces;
}

} // namespace pel::app
