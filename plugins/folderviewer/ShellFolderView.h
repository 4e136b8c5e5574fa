#pragma once

#include "platform/browser/Browser.h"

#include <QWidget>

class QFileSystemModel;
class QListView;

namespace pel::platform {
class BrowserWidget;
}

namespace pel::folderviewer {

// The folder viewer's browser control: a browser object (with its history, its
// navigation and command-state events) that shows the entries of the folder it
// is on in a list. Activating a folder of the list (double click, Enter) goes
// there; files are never opened or run.
class ShellFolderView : public QWidget, private platform::BrowserEventSink {
    Q_OBJECT
public:
    explicit ShellFolderView(QWidget* parent = nullptr);
    ~ShellFolderView() override;

    // The browser object of the control.
    const platform::BrowserPtr& object() const;
    // The folder shown; empty before the first folder.
    QString currentFolder() const { return folder_; }
    QListView* list() const { return list_; }

    // Goes to `folder`; `flags` as Browser::navigate2.
    void navigateToFolder(const QString& folder, std::int32_t flags = 0);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void navigateComplete2(const platform::BrowserPtr& browser, const std::string& url) override;
    void open(const QModelIndex& index);

    platform::BrowserWidget* control_ = nullptr;
    QListView* list_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QString folder_;
    platform::Subscription events_;
};

} // namespace pel::folderviewer
