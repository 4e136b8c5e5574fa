#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace pel::controls {
class HoverControl;
} // namespace pel::controls

namespace pel::siteman {

// The password prompt: "This info is protected - enter password." (language
// text 928), the entry shown as "*", OK and Cancel, and a small picture.
// Enter acts as OK and Escape as Cancel; the window sees the keys before its
// controls. Topmost, centred, translated.
class frmPwd : public QDialog {
    Q_OBJECT
public:
    explicit frmPwd(QWidget* parent = nullptr);

    // Shows the prompt modal. True when the entry, without leading and trailing
    // blanks, equals `sPwd` without them (letter case counts). Cancel never
    // passes, not even when the expected password is blank.
    bool ShowDialog(const std::string& sPwd);

    QLabel* Label2 = nullptr;
    QLineEdit* txtPwd = nullptr;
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
