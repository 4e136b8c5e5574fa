#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::hosts {

class clsHosts;

// The row dialog: builds the text of one row from an address and a host part,
// with a comment mode that writes the row commented out and a Block button that
// fills in the loopback address. It reads the row it edits through the model and
// leaves storing the result to its caller.
class frmEdit : public QDialog {
    Q_OBJECT
public:
    frmEdit(const clsHosts& hosts, QWidget* parent = nullptr);

    // Shows the dialog modal for row lIndex; sAction "EDIT" fills the boxes from
    // the row, anything else starts empty ("ADD"). True when the user confirmed:
    // the row text is then ResultRow().
    bool ShowDialog(int lIndex, const std::string& sAction);
    const std::string& ResultRow() const { return resultRow_; }

    void SetCommentMode(bool on);
    bool CommentMode() const { return commentMode_; }

    // Controls in tab order.
    controls::FXPanel* pnlBack = nullptr;
    controls::FXPanel* pnlBoxes = nullptr;
    QLabel* lblDomain = nullptr;
    QLineEdit* txtDomain = nullptr;
    QLabel* lblIP = nullptr;
    QLineEdit* txtIP = nullptr;
    controls::HoverControl* cmdBlock = nullptr;
    controls::HoverControl* cmdComment = nullptr;
    controls::HoverControl* cmdOK = nullptr;
    controls::HoverControl* cmdCancel = nullptr;

private:
    void cmdComment_Click();
    void cmdBlock_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    const clsHosts& hosts_;
    std::string resultRow_;
    bool ok_ = false;
    bool commentMode_ = false;
    // The text of a box: its bytes as the row held them while the box shows what
    // it opened with, else what the user made of it.
    // Nothing when the row's encoding cannot hold what was typed (the user is told).
    std::optional<std::string> boxText(const QLineEdit* box, const QString& shown, const std::string& opened) const;

    // What the dialog opened with: an edit that changes nothing keeps the row as it
    // stands instead of rewriting it, and a box left as it was keeps its bytes.
    bool editing_ = false;
    std::string openedRow_;
    std::string openedIP_;
    std::string openedDomain_;
    QString shownIP_;
    QString shownDomain_;
    bool openedComment_ = false;
    // The encoding of the row (see rowIsUtf8): UTF-8 for a new row.
    bool rowUtf8_ = true;
};

} // namespace pel::hosts
