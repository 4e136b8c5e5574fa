#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

namespace pel::controls {

// A picture property value. Three cases matter to the controls: no picture object
// at all (a default-constructed Picture), an empty picture object (an object
// without an image), and a picture with an image. Sizes are reported in pixels and
// in HIMETRIC units (0.01 mm) at 96 pixels per inch.
class Picture {
public:
    Picture() = default;            // no object
    explicit Picture(QImage image); // an object; a null image makes it empty
    static Picture empty() { return Picture(QImage()); }
    static Picture fromFile(const QString& path); // no object when the file cannot be read

    bool isObject() const { return object_; }
    bool hasImage() const { return object_ && !image_.isNull(); }
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    int himetricWidth() const { return pixelsToHimetric(image_.width()); }
    int himetricHeight() const { return pixelsToHimetric(image_.height()); }

    static int pixelsToHimetric(int pixels);
    static int himetricToPixels(int himetric);

    bool operator==(const Picture& other) const { return object_ == other.object_ && image_ == other.image_; }

private:
    bool object_ = false;
    QImage image_;
};

} // namespace pel::controls

Q_DECLARE_METATYPE(pel::controls::Picture)
