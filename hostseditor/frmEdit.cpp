/*
 * Lets the user edit one hosts row, or compose a new one, as an address, a host part and a comment
 * flag. ShowDialog parses the row through the model, remembers both its bytes and the texts the
 * boxes show, and runs the modal loop. On OK, boxText turns each box back into bytes and
 * cmdOK_Click joins them into resultRow_, which the caller stores. Comparing with the remembered
 * values is what lets an untouched row, or an untouched box, come back unchanged.
 */
#include "hostseditor/frmEdit.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "hostseditor/HostsUi.h"
#include "hostseditor/clsHosts.h"
#include "platform/desktop/FormFrame.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace pel::hosts {

namespace {
constexpr std::uint32_t kButtonColor = 0xFFC0C0;
constexpr char kBlockAddress[] = "127.0.0.1";
} // namespace

// Keeps a reference to the model, not a copy, so `hosts` must outlive the dialog.
frmEdit::frmEdit(const clsHosts& hosts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | platform::frameHints(platform::kFixedDialogFrame))
    , hosts_(hosts)
{
    setObjectName(QStringLiteral("frmEdit"));
    setFixedSize(tw(5985), tw(2085));
    platform::keepFormFrame(this, platform::kFixedDialogFrame);

    using K = HostsKind;
    constexpr int none = controls::kNoText;
    // Name, kind, parent, twips, caption, text number, colour, member. The pack's
    // text 933 names another thing than the address, so lblIP keeps its own caption.
    const HostsControlRow rows[] = {
        {"pnlBack", K::Panel, nullptr, {0, 0, 5985, 2085}, "", none, 0xC0C000, controls::into(pnlBack)},
        {"pnlBoxes", K::Panel, "pnlBack", {60, 60, 5865, 1335}, "", none, 0xDEDEBD, controls::into(pnlBoxes)},
        {"lblDomain", K::Label, "pnlBoxes", {60, 90, 3700, 240}, "Domain / Comment", 408, 0, controls::into(lblDomain)},
        {"txtDomain", K::TextBox, "pnlBoxes", {60, 360, 3700, 330}, "", none, 0, controls::into(txtDomain)},
        {"lblIP", K::Label, "pnlBoxes", {3880, 90, 1900, 240}, "IP", none, 0, controls::into(lblIP)},
        {"txtIP", K::TextBox, "pnlBoxes", {3880, 360, 1900, 330}, "", none, 0, controls::into(txtIP)},
        {"cmdBlock", K::Button, "pnlBack", {60, 1500, 1300, 420}, "Block", 434, kButtonColor, controls::into(cmdBlock)},
        {"cmdComment",
         K::Button,
         "pnlBack",
         {1420, 1500, 1300, 420},
         "Comment",
         435,
         kButtonColor,
         controls::into(cmdComment)},
        {"cmdOK", K::Button, "pnlBack", {3240, 1500, 1300, 420}, "OK", 118, kButtonColor, controls::into(cmdOK)},
        {"cmdCancel",
         K::Button,
         "pnlBack",
         {4600, 1500, 1300, 420},
         "Cancel",
         126,
         kButtonColor,
         controls::into(cmdCancel)},
    };
    buildHostsControls(this, rows);
    // Without this Qt would decide from the text itself whether to treat it as rich text.
    lblDomain->setTextFormat(Qt::PlainText);
    setTabOrder(txtDomain, txtIP);

    cmdOK->setDefault(true);    // Enter anywhere in the dialog
    cmdCancel->setCancel(true); // Escape anywhere in the dialog
    connect(cmdComment, &controls::HoverControl::Click, this, &frmEdit::cmdComment_Click);
    connect(cmdBlock, &controls::HoverControl::Click, this, &frmEdit::cmdBlock_Click);
    connect(cmdOK, &controls::HoverControl::Click, this, &frmEdit::cmdOK_Click);
    connect(cmdCancel, &controls::HoverControl::Click, this, &frmEdit::cmdCancel_Click);

    common::g_LangPack().SetLanguage(this);
}

bool frmEdit::ShowDialog(int lIndex, const std::string& sAction)
{
    ok_ = false;
    // Any action other than "EDIT" means a new row, and lIndex is then never read.
    editing_ = sAction == "EDIT";
    openedIP_.clear();
    openedDomain_.clear();
    rowUtf8_ = !editing_ || rowIsUtf8(hosts_.Row(lIndex));
    bool comment = false;
    if (!editing_) {
        setWindowTitle(QStringLiteral("Add new row"));
    } else {
        setWindowTitle(QStringLiteral("Edit"));
        // False for an empty row: the boxes and the opened texts stay empty, and confirming
        // without a change still gives the empty row back.
        if (hosts_.GetHostsRow(lIndex, openedIP_, openedDomain_, comment)) {
            // A row longer than the boxes take is shown whole, never cut, from its start.
            for (auto [box, text] : {std::pair{txtIP, rowText(openedIP_, rowUtf8_)},
                                     std::pair{txtDomain, rowText(openedDomain_, rowUtf8_)}}) {
                // The limit has to be raised before setText, because QLineEdit cuts a text to its
                // current maximum length. Short texts keep kBoxMaxLength.
                box->setMaxLength(std::max(kBoxMaxLength, static_cast<int>(text.size())));
                box->setText(text);
                // setText leaves the cursor at the end, which would scroll a long text out to its
                // tail.
                box->setCursorPosition(0);
            }
        }
        // Copied, since Row() returns a view into the model's storage.
        openedRow_ = std::string(hosts_.Row(lIndex));
        openedComment_ = comment;
    }
    // Read back from the boxes rather than taken from the converted row, so boxText later compares
    // two results of the same call.
    shownIP_ = txtIP->text();
    shownDomain_ = txtDomain->text();
    SetCommentMode(comment);
    exec();
    return ok_;
}

void frmEdit::SetCommentMode(bool on)
{
    // Changes the mode, the captions and the Block button; the texts in the boxes stay as they
    // are. ShowDialog calls it before each showing, so these captions replace those set in the
    // constructor.
    if (on) {
        cmdComment->setCaption(QStringLiteral("Uncomment"));
        setButtonEnabled(cmdBlock, false);
        lblDomain->setText(QStringLiteral("Comment (row marked with #)"));
        commentMode_ = true;
    } else {
        cmdComment->setCaption(QStringLiteral("Comment"));
        lblDomain->setText(QStringLiteral("Domain"));
        commentMode_ = false;
        setButtonEnabled(cmdBlock, true);
    }
}

void frmEdit::cmdComment_Click()
{
    SetCommentMode(!CommentMode());
}

void frmEdit::cmdBlock_Click()
{
    txtIP->setText(QString::fromLatin1(kBlockAddress));
}

std::optional<std::string> frmEdit::boxText(const QLineEdit* box, const QString& shown, const std::string& opened) const
{
    // An untouched box returns the row's own bytes without converting them, so bytes that would
    // not survive the trip through QString are kept.
    if (box->text() == shown)
        return opened;
    return typedRowBytes(box->text(), rowUtf8_);
}

void frmEdit::cmdOK_Click()
{
    const std::optional<std::string> typedIP = boxText(txtIP, shownIP_, openedIP_);
    if (!typedIP)
        return;
    // Both boxes are converted and checked before resultRow_ is written, so an early return leaves
    // the dialog open and the previous result in place.
    const std::optional<std::string> typedDomain = boxText(txtDomain, shownDomain_, openedDomain_);
    if (!typedDomain)
        return;
    const std::string& ip = *typedIP;
    const std::string& domain = *typedDomain;
    if (!acceptRowText(openedIP_, ip) || !acceptRowText(openedDomain_, domain))
        return;
    const bool comment = CommentMode();
    if (editing_ && ip == openedIP_ && domain == openedDomain_ && comment == openedComment_)
        resultRow_ = openedRow_;
    else
        resultRow_ = (comment ? "# " : "") + ip + std::string(g_Sep) + domain;
    ok_ = true;
    accept();
}

void frmEdit::cmdCancel_Click()
{
    // ok_ is still false from the start of ShowDialog, so there is nothing to reset here.
    reject();
}

} // namespace pel::hosts
