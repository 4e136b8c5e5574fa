/*
 * Splits records into fields and compares text without regard to letter case, with a cheaper path
 * for pure ASCII.
 */
#include "plugins/search/SearchRecord.h"

#include "platform/core/AsciiText.h"

#include <QString>

#include <algorithm>

namespace pel::search {

// The result is a view into the record, valid only as long as its text. For index 1 of "ab",
// separator, "cd", the loop moves start to 3 and the rest, "cd", is returned.
std::string_view recordField(std::string_view record, std::size_t index)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t next = record.find(kFieldSeparator, start);
        if (next == std::string_view::npos)
            return {};
        start = next + 1;
    }
    const std::size_t end = record.find(kFieldSeparator, start);
    return record.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

namespace {

bool isAscii(std::string_view text)
{
    // Where char is signed, a byte such as 0xC3 is negative and would pass as ASCII without the
    // cast.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string foldCase(std::string_view text)
{
    if (isAscii(text))
        return platform::asciiLower(text);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

bool containsFolded(std::string_view text, std::string_view foldedNeedle)
{
    // An empty needle matches every text, even an empty one.
    if (foldedNeedle.empty())
        return true;
    if (isAscii(text)) // folded as it is compared, without a copy
        return std::search(text.begin(), text.end(), foldedNeedle.begin(), foldedNeedle.end(),
                           [](char c, char folded) { return platform::asciiLowerChar(c) == folded; })
               != text.end();
    return foldCase(text).find(foldedNeedle) != std::string::npos;
}

} // namespace pel::search
