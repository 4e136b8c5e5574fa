#pragma once

#include <QDialog>
#include <QTimer>

namespace pel::releaser {

// The releaser's window: a tiny window far below the visible screen that closes
// itself at its timer's first tick and is minimized while it closes. Closing it
// gives the memory that the process has freed back to the system.
class frmReleaser : public QDialog {
    Q_OBJECT
public:
    explicit frmReleaser(QWidget* parent = nullptr);

    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void Form_Unload();
};

} // namespace pel::releaser
