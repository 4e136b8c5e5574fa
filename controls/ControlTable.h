#pragma once

#include "common/langpack/clsLangPack.h"
#include "controls/Twips.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>

namespace pel::controls {

// A window's controls as its design lists them: one row per control, in the
// order of creation (a parent before its children). A window keeps its own row
// type with at least these members, and may add what its own kinds need:
//
//     const char* name;          // the design's name, the control's objectName
//     Kind kind;                 // what the window's factory builds
//     const char* parent;        // name of an earlier row; nullptr: the client area
//     TwipsRect twips;           // place and size within the parent
//     int textNumber;            // language-pack text, kNoText for none
//     ControlSlot slot;          // where the window keeps it; empty: nowhere
using ControlSlot = std::function<void(QWidget*)>;

inline constexpr int kNoText = -1;

// The slot that stores the control in `member`, which must be of the built type.
template <class T>
ControlSlot into(T*& member)
{
    return [&member](QWidget* control) {
        member = qobject_cast<T*>(control);
        if (!member)
            throw std::logic_error("control " + control->objectName().toStdString() + " is not of its member's type");
    };
}

// Builds the rows under `client`: `make(row, parent)` creates the control of the
// row's kind with the row's own look; the table gives every control its name,
// place, text number and slot.
template <class Row, class Factory>
void buildControlTable(QWidget* client, std::span<const Row> rows, Factory&& make)
{
    std::map<std::string, QWidget*> built;
    for (const Row& row : rows) {
        QWidget* parent = row.parent ? built.at(std::string(row.parent)) : client;
        QWidget* control = make(row, parent);
        control->setObjectName(QString::fromLatin1(row.name));
        if (row.textNumber != kNoText)
            common::SetTextNumber(control, row.textNumber);
        control->setGeometry(row.twips.pixels());
        if (row.slot)
            row.slot(control);
        built.emplace(row.name, control);
    }
}

} // namespace pel::controls
