#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

namespace pel::controls {
class FXPanel;
class HoverControl;
} // namespace pel::controls

namespace pel::hosts {

// The comment dialog: asks for the text of a comment row. One window serves the
// whole run; it is hidden after each use, so it shows the text entered last time.
class frmComment : public QDialog {
    Q_OBJECT
public:
    explicit frmComment(QWidget* parent = nullptr);

    // Shows the dialog modal; the text typed when the user confirmed, else the
    // empty text. `sStr` is not used.
    std::string ShowDialog(const std::string& sStr = {});

    controls::FXPanel* pnlBack = nullptr;
    controls::FXPanel* pnlBoxes = nullptr;
    QLabel* lblDomain = nullptr;
    QLineEdit* txtComment = nullptr;
    controls::HoverControl* cmdOK = nullptr;
    controls::HoverControl* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    bool ok_ = false;
};

} // namespace pel::hosts
