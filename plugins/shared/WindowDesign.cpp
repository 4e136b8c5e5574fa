#include "plugins/shared/WindowDesign.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "controls/vbalGrid.h"
#include "controls/vbalImageList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

namespace pel::plugins {

namespace {

QWidget* create(const ControlDesign& d, QWidget* parent)
{
    const QString caption = QString::fromUtf8(d.caption ? d.caption : "");
    switch (d.kind) {
    case ControlKind::Panel: {
        auto* panel = new controls::FXPanel(parent);
        panel->setBorderStyle(0);
        if (d.backColor != kOwnColor)
            panel->setBackColor(d.backColor);
        panel->setCaption(caption);
        return panel;
    }
    case ControlKind::Button: {
        auto* button = new controls::HoverControl(parent);
        if (d.backColor != kOwnColor)
            button->setBackColor(d.backColor);
        button->setCaption(caption);
        return button;
    }
    case ControlKind::TextBox: return new QLineEdit(caption, parent);
    case ControlKind::CheckBox: return new QCheckBox(caption, parent);
    case ControlKind::Grid: {
        auto* grid = new controls::vbalGrid(parent);
        if (d.backColor != kOwnColor)
            grid->setBackColor(d.backColor);
        return grid;
    }
    }
    return nullptr;
}

} // namespace

void setButtonEnabled(controls::HoverControl* button, bool on)
{
    button->setEnabled(on);
    button->setForeColor(on ? 0x80000012 : 0xFFFFFF);
}

void buildControls(QWidget* client, std::span<const ControlDesign> design)
{
    for (const ControlDesign& d : design) {
        QWidget* parent = client;
        if (d.container)
            parent = client->findChild<QWidget*>(QString::fromLatin1(d.container));
        QWidget* control = create(d, parent ? parent : client);
        control->setObjectName(QString::fromLatin1(d.name));
        control->setGeometry(tw(d.left), tw(d.top), tw(d.width), tw(d.height));
        if (d.textNumber >= 0)
            common::SetTextNumber(control, d.textNumber);
    }
}

} // namespace pel::plugins
