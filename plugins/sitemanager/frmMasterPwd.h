#pragma once

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace pel::controls {
class HoverControl;
} // namespace pel::controls

namespace pel::siteman {

// The window that sets the master password: the new password twice ("Enter
// master password", "Re-enter master password", language texts 981 and 982),
// each shown as "*" and at most 20 characters, OK and Cancel, and a small
// picture. OK keeps the window open with box 985 when the entries differ, and
// with a box saying why when the password cannot be kept (see
// MasterPassword::whyRefused). Enter acts as OK and Escape as Cancel.
class frmMasterPwd : public QDialog {
    Q_OBJECT
public:
    explicit frmMasterPwd(QWidget* parent = nullptr);

    // Shows the window modal with both boxes holding `prefill`; the agreed new
    // password, or nothing when cancelled.
    std::optional<std::string> askNewPassword(const std::string& prefill);

    QLabel* Label2 = nullptr;
    QLineEdit* txtPwd = nullptr;
    QLabel* lblMemoFIeld = nullptr;
    QLineEdit* txtPwd2 = nullptr;
    controls::HoverControl* cmdOK = nullptr;
    controls::HoverControl* cmdCancel = nullptr;
    QLabel* Image1 = nullptr;

    // The handlers, in the order the user meets them.
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace pel::siteman
