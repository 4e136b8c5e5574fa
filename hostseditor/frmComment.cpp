/*
 * Builds a small modal dialog around one text box and gives back its text as UTF-8 bytes, or an
 * empty string when it was not confirmed. ShowDialog clears a flag, runs the modal loop and reads
 * the flag afterwards; the OK handler sets it once acceptRowText lets the text through. The resize
 * handler keeps the layout by adding the width beyond the design width to the design positions.
 */
#include "hostseditor/frmComment.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "hostseditor/HostsUi.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace pel::hosts {

frmComment::frmComment(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmComment"));
    setWindowTitle(QString::fromLatin1(kProgramTitle));
    // Qt holds back the resize event of a hidden window until it is shown, so resizeEvent does not
    // run here, before the control pointers are filled.
    resize(tw(5955), tw(1305));
    // The minimum equals the design size, which keeps `grow` in resizeEvent from going negative.
    setMinimumSize(tw(5955), tw(1305));

    using K = HostsKind;
    constexpr int none = controls::kNoText;
    // Name, kind, parent, twips, caption, text number, colour, member.
    const HostsControlRow rows[] = {
        {"pnlBack", K::Panel, nullptr, {0, 0, 5955, 1305}, "", none, 0xC0C000, controls::into(pnlBack)},
        {"pnlBoxes", K::Panel, "pnlBack", {60, 60, 5835, 660}, "", none, 0xDEDEBD, controls::into(pnlBoxes)},
        {"lblDomain", K::Label, "pnlBoxes", {60, 30, 5700, 240}, "Domain / Comment", 408, 0, controls::into(lblDomain)},
        {"txtComment", K::TextBox, "pnlBoxes", {60, 285, 5700, 330}, "", none, 0, controls::into(txtComment)},
        {"cmdOK", K::Button, "pnlBack", {3240, 810, 1300, 420}, "OK", 118, 0xFFC0C0, controls::into(cmdOK)},
        {"cmdCancel", K::Button, "pnlBack", {4600, 810, 1300, 420}, "Cancel", 126, 0xFFC0C0, controls::into(cmdCancel)},
    };
    buildHostsControls(this, rows);
    cmdOK->setDefault(true);    // Enter anywhere in the dialog
    cmdCancel->setCancel(true); // Escape anywhere in the dialog
    connect(cmdOK, &controls::HoverControl::Click, this, &frmComment::cmdOK_Click);
    connect(cmdCancel, &controls::HoverControl::Click, this, &frmComment::cmdCancel_Click);

    common::g_LangPack().SetLanguage(this);
}

std::string frmComment::ShowDialog(const std::string&)
{
    // Cleared on each use because the same window is shown again: a text confirmed last time must
    // not count as confirmed now.
    ok_ = false;
    exec();
    // A confirmed but empty box and a cancelled dialog look the same to the caller.
    return ok_ ? utf8(txtComment->text()) : std::string();
}

void frmComment::cmdOK_Click()
{
    // A refused text leaves the dialog open, since done() is not reached.
    if (!acceptRowText({}, utf8(txtComment->text())))
        return;
    ok_ = true;
    done(Accepted);
}

void frmComment::cmdCancel_Click()
{
    ok_ = false;
    done(Rejected);
}

// The window can be sized: the panels and the box take the new width, the
// buttons stay at the right edge.
void frmComment::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Extra pixels beyond the design width: a window 100 pixels wider stretches panel, label and
    // box by 100 and shifts both buttons by 100, so the gap between them stays.
    const int grow = width() - tw(5955);
    pnlBack->setGeometry(0, 0, width(), height());
    pnlBoxes->resize(tw(5835) + grow, pnlBoxes->height());
    txtComment->resize(tw(5700) + grow, txtComment->height());
    lblDomain->resize(tw(5700) + grow, lblDomain->height());
    cmdOK->move(tw(3240) + grow, cmdOK->y());
    cmdCancel->move(tw(4600) + grow, cmdCancel->y());
}

void frmComment::closeEvent(QCloseEvent* event)
{
    ok_ = false;
    QDialog::closeEvent(event);
}

} // namespace pel::hosts
