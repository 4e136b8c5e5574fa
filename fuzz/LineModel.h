#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pel::fuzz {

// The lines of a text file as the line readers of common/ (text files, language
// packs) are meant to see them: a line ends at LF, every CR is dropped, and a last
// line without LF counts when it holds anything.
std::vector<std::string> modelLines(std::string_view content);

} // namespace pel::fuzz
