#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <vector>

class QImage;

namespace pel::controls {

// The image list that supplies the list windows' grid with pictures: pictures by
// index from 1 (or by key), all shown at one icon size.
class vbalImageList : public QObject {
    Q_OBJECT

public:
    explicit vbalImageList(QObject* parent = nullptr);

    QSize iconSize() const { return iconSize_; }
    void setIconSize(QSize size) { iconSize_ = size; }

    // Adds a picture and returns its index (1 for the first).
    int addImage(const QImage& image, const QString& key = QString());
    int addImage(const QPixmap& picture, const QString& key = QString());
    int imageCount() const { return static_cast<int>(images_.size()); }
    // The picture at `index` (from 1), scaled to the icon size; a null pixmap when
    // there is none.
    QPixmap picture(int index) const;
    // The index of the picture with `key` (without regard to case), 0 when none.
    int indexOf(const QString& key) const;
    void clear();

signals:
    void changed();

private:
    struct Entry {
        QPixmap pixmap;
        QString key;
    };
    std::vector<Entry> images_;
    QSize iconSize_{16, 16};
};

} // namespace pel::controls
