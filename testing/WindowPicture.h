#pragma once

#include <filesystem>
#include <string>

class QWidget;

namespace pel::test {

// The folder of the windows' pictures in the build folder (build/pictures).
std::filesystem::path pictureFolder();

// Renders `window` offscreen (as it would show, frame aside) into
// pictureFolder()/<name>.png and returns the file; empty when it cannot be written.
std::filesystem::path saveWindowPicture(QWidget& window, const std::string& name);

} // namespace pel::test
