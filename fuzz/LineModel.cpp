/*
 * Splits text in one pass over its bytes, gathering each line in a buffer that LF empties.
 */
#include "fuzz/LineModel.h"

namespace pel::fuzz {

std::vector<std::string> modelLines(std::string_view content)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : content) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // "a\n\n\r" gives "a" and "": the last CR leaves nothing to add.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace pel::fuzz
