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

// The same, into <name>@<ratio>x.png, the ratio being the screen's device pixel
// ratio (1, or 2 in a test run under QT_SCALE_FACTOR=2), so that the pictures of
// the runs at both ratios stand side by side.
std::filesystem::path saveWindowPictureAtRatio(QWidget& window, const std::string& name);

} // namespace pel::test
