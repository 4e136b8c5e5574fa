#pragma once

#include <QImage>

#include <filesystem>
#include <optional>

class QLabel;

namespace pel::engine {

// The logo of the program: the picture file "cbin2.bin" in the program folder,
// in any format that Qt's image readers know (found from its content, not from
// its name). The file is not shipped; an installation may add one.
class ProgramLogo {
public:
    static constexpr const char* kFileName = "cbin2.bin";
    // A logo file bigger than this is not read.
    static constexpr std::size_t kMostBytes = 8u * 1024 * 1024;

    explicit ProgramLogo(std::filesystem::path programFolder);

    // The picture, or nothing when the file is missing, is not a regular file,
    // is too big or holds no picture that can be read.
    std::optional<QImage> read() const;
    // Shows the picture in `pictureBox`; without one the box stays as it was.
    // True when it was shown.
    bool showIn(QLabel& pictureBox) const;

private:
    std::filesystem::path file_;
};

} // namespace pel::engine
