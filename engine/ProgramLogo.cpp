#include "engine/ProgramLogo.h"

#include "platform/core/SmallFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace pel::engine {

ProgramLogo::ProgramLogo(std::filesystem::path programFolder)
    : file_(std::move(programFolder) / kFileName)
{
}

std::optional<QImage> ProgramLogo::read() const
{
    const Result<std::string> bytes = platform::readWholeFile(file_, kMostBytes);
    if (!bytes.ok())
        return std::nullopt;
    QByteArray data = QByteArray::fromStdString(bytes.value());
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

bool ProgramLogo::showIn(QLabel& pictureBox) const
{
    const std::optional<QImage> picture = read();
    if (!picture)
        return false;
    pictureBox.setPixmap(QPixmap::fromImage(*picture));
    return true;
}

} // namespace pel::engine
