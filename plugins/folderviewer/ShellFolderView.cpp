#include "plugins/folderviewer/ShellFolderView.h"

#include "platform/browser/BrowserWidget.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QUrl>

namespace pel::folderviewer {

ShellFolderView::ShellFolderView(QWidget* parent)
    : QWidget(parent)
{
    control_ = new platform::BrowserWidget(this);
    control_->setObjectName(QStringLiteral("control"));
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    model_->setReadOnly(true);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("lstItems"));
    list_->setModel(model_);
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setRootIndex(model_->index(QString()));
    list_->hide();
    setFocusProxy(list_);
    connect(list_, &QListView::activated, this, &ShellFolderView::open);
    events_ = control_->object()->advise(*this);
}

ShellFolderView::~ShellFolderView() = default;

const platform::BrowserPtr& ShellFolderView::object() const
{
    return control_->object();
}

void ShellFolderView::navigateToFolder(const QString& folder, std::int32_t flags)
{
    object()->navigate2(QUrl::fromLocalFile(folder).toString().toStdString(), flags);
}

void ShellFolderView::resizeEvent(QResizeEvent*)
{
    control_->setGeometry(rect());
    list_->setGeometry(rect());
}

void ShellFolderView::navigateComplete2(const platform::BrowserPtr&, const std::string& url)
{
    const QUrl address(QString::fromStdString(url));
    const QString folder = address.isLocalFile() ? address.toLocalFile() : QString::fromStdString(url);
    if (!QFileInfo(folder).isDir()) {
        folder_.clear();
        list_->hide();
        return;
    }
    folder_ = folder;
    model_->setRootPath(folder);
    list_->setRootIndex(model_->index(folder));
    list_->show();
}

void ShellFolderView::open(const QModelIndex& index)
{
    if (model_->isDir(index))
        navigateToFolder(model_->filePath(index));
}

} // namespace pel::folderviewer
