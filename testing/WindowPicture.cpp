/*
 * Renders widgets into PNG files under the folder compiled in as PEL_PICTURE_DIR, replacing a
 * picture of the same name.
 */
#include "testing/WindowPicture.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <system_error>

namespace pel::test {

std::filesystem::path pictureFolder()
{
    return PEL_PICTURE_DIR;
}

std::filesystem::path saveWindowPicture(QWidget& window, const std::string& name)
{
    std::error_code ec;
    // An error here is ignored, because the save below then fails and returns the empty path.
    std::filesystem::create_directories(pictureFolder(), ec);
    const std::filesystem::path file = pictureFolder() / (name + ".png");
    if (!window.grab().save(QString::fromStdString(file.string()), "PNG"))
        return {};
    return file;
}

std::filesystem::path saveWindowPictureAtRatio(QWidget& window, const std::string& name)
{
    window.ensurePolished();
    const int ratio = qRound(window.devicePixelRatioF());
    return saveWindowPicture(window, name + "@" + std::to_string(ratio) + "x");
}

} // namespace pel::test
