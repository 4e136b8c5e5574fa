#include "controls/vbalImageList.h"

#include <QImage>

namespace pel::controls {

vbalImageList::vbalImageList(QObject* parent)
    : QObject(parent)
{
}

int vbalImageList::addImage(const QImage& image, const QString& key)
{
    return addImage(QPixmap::fromImage(image), key);
}

int vbalImageList::addImage(const QPixmap& picture, const QString& key)
{
    images_.push_back({picture, key});
    emit changed();
    return imageCount();
}

QPixmap vbalImageList::picture(int index) const
{
    if (index < 1 || index > imageCount())
        return QPixmap();
    const QPixmap& p = images_[static_cast<std::size_t>(index - 1)].pixmap;
    if (p.isNull() || p.size() == iconSize_)
        return p;
    return p.scaled(iconSize_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

int vbalImageList::indexOf(const QString& key) const
{
    for (std::size_t i = 0; i < images_.size(); ++i)
        if (!key.isEmpty() && images_[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return 0;
}

void vbalImageList::clear()
{
    images_.clear();
    emit changed();
}

} // namespace pel::controls
