#include "hostseditor/frmEdit.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "hostseditor/HostsUi.h"
#include "hostseditor/clsHosts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace pel::hosts {

namespace {
constexpr std::uint32_t kButtonColor = 0xFFC0C0;
constexpr char kBlockAddress[] = "127.0.0.1";
constexpr int kMaxBoxLength = 100;
} // namespace

frmEdit::frmEdit(const clsHosts& hosts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , hosts_(hosts)
{
    setObjectName(QStringLiteral("frmEdit"));
    setFixedSize(tw(5985), tw(2085));

    pnlBack = makePanel(this, 0xC0C000, 0, 0, 5985, 2085);
    pnlBoxes = makePanel(pnlBack, 0xDEDEBD, 60, 60, 5865, 1335);

    lblDomain = new QLabel(QStringLiteral("Domain / Comment"), pnlBoxes);
    lblDomain->setObjectName(QStringLiteral("lblDomain"));
    lblDomain->setTextFormat(Qt::PlainText);
    common::SetTextNumber(lblDomain, 408);
    lblDomain->setGeometry(tw(60), tw(90), tw(3700), tw(240));
    txtDomain = new QLineEdit(pnlBoxes);
    txtDomain->setObjectName(QStringLiteral("txtDomain"));
    txtDomain->setMaxLength(kMaxBoxLength);
    txtDomain->setGeometry(tw(60), tw(360), tw(3700), tw(330));

    // The pack's text 933 names another thing than the address, so this label keeps
    // its own caption.
    lblIP = new QLabel(QStringLiteral("IP"), pnlBoxes);
    lblIP->setObjectName(QStringLiteral("lblIP"));
    lblIP->setGeometry(tw(3880), tw(90), tw(1900), tw(240));
    txtIP = new QLineEdit(pnlBoxes);
    txtIP->setObjectName(QStringLiteral("txtIP"));
    txtIP->setMaxLength(kMaxBoxLength);
    txtIP->setGeometry(tw(3880), tw(360), tw(1900), tw(330));

    cmdBlock = makeButton(pnlBack, "cmdBlock", QStringLiteral("Block"), 434, kButtonColor, 60, 1500, 1300, 420);
    cmdComment = makeButton(pnlBack, "cmdComment", QStringLiteral("Comment"), 435, kButtonColor, 1420, 1500, 1300, 420);
    cmdOK = makeButton(pnlBack, "cmdOK", QStringLiteral("OK"), 118, kButtonColor, 3240, 1500, 1300, 420);
    cmdCancel = makeButton(pnlBack, "cmdCancel", QStringLiteral("Cancel"), 126, kButtonColor, 4600, 1500, 1300, 420);
    setTabOrder(txtDomain, txtIP);

    connect(cmdComment, &controls::HoverControl::Click, this, &frmEdit::cmdComment_Click);
    connect(cmdBlock, &controls::HoverControl::Click, this, &frmEdit::cmdBlock_Click);
    connect(cmdOK, &controls::HoverControl::Click, this, &frmEdit::cmdOK_Click);
    connect(cmdCancel, &controls::HoverControl::Click, this, &frmEdit::cmdCancel_Click);

    common::g_LangPack().SetLanguage(this);
}

bool frmEdit::ShowDialog(int lIndex, const std::string& sAction)
{
    ok_ = false;
    editing_ = sAction == "EDIT";
    bool comment = false;
    if (!editing_) {
        setWindowTitle(QStringLiteral("Add new row"));
    } else {
        setWindowTitle(QStringLiteral("Edit"));
        std::string ip;
        std::string domain;
        if (hosts_.GetHostsRow(lIndex, ip, domain, comment)) {
            // A row longer than the boxes take is shown whole, never cut.
            const QString ipText = qs(ip);
            const QString domainText = qs(domain);
            txtIP->setMaxLength(std::max(kMaxBoxLength, static_cast<int>(ipText.size())));
            txtDomain->setMaxLength(std::max(kMaxBoxLength, static_cast<int>(domainText.size())));
            txtIP->setText(ipText);
            txtDomain->setText(domainText);
        }
        openedRow_ = std::string(hosts_.Row(lIndex));
        openedIP_ = utf8(txtIP->text());
        openedDomain_ = utf8(txtDomain->text());
        openedComment_ = comment;
    }
    SetCommentMode(comment);
    exec();
    return ok_;
}

void frmEdit::SetCommentMode(bool on)
{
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

void frmEdit::cmdOK_Click()
{
    if (!acceptRowText(txtIP->text()) || !acceptRowText(txtDomain->text()))
        return;
    const std::string ip = utf8(txtIP->text());
    const std::string domain = utf8(txtDomain->text());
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
    reject();
}

void frmEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: cmdOK_Click(); return;
    case Qt::Key_Escape: cmdCancel_Click(); return;
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace pel::hosts
