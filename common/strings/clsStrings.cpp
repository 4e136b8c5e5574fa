#include "common/strings/clsStrings.h"

#include "platform/core/AsciiText.h"

#include <algorithm>

namespace pel::common {

namespace {

std::size_t findNoCase(std::string_view hay, std::string_view needle)
{
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return platform::asciiLowerChar(a) == platform::asciiLowerChar(b); });
    return it == hay.end() && !needle.empty() ? std::string_view::npos : static_cast<std::size_t>(it - hay.begin());
}

} // namespace

std::string clsStrings::LeftOf(std::string_view s, std::string_view sFind) const
{
    std::size_t pos = sFind.empty() ? std::string_view::npos : s.find(sFind);
    return std::string(pos == std::string_view::npos ? s : s.substr(0, pos));
}

std::string clsStrings::RightOf(std::string_view s, std::string_view sFind) const
{
    std::size_t pos = sFind.empty() ? std::string_view::npos : s.find(sFind);
    return std::string(pos == std::string_view::npos ? s : s.substr(pos + sFind.size()));
}

std::string clsStrings::LCutI(std::string_view s, std::string_view sFind) const
{
    std::size_t pos = sFind.empty() ? std::string_view::npos : s.find(sFind);
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(pos + sFind.size()));
}

std::string clsStrings::ValOf(std::string_view sId, std::string_view s, std::string_view sDefault) const
{
    if (sId.empty())
        return std::string(sDefault);
    const char delimiter = sId.back();
    const std::string_view key = sId.substr(0, sId.size() - 1);
    const std::size_t pos = findNoCase(s, key);
    if (pos == std::string_view::npos || (pos > 0 && s[pos - 1] != delimiter))
        return std::string(sDefault);
    std::string_view rest = s.substr(pos + key.size());
    std::string_view value = platform::trimmed(rest.substr(0, rest.find(delimiter)), platform::kSpaceTab);
    return value.empty() ? std::string(sDefault) : std::string(value);
}

std::string clsStrings::RepAll(std::string_view sStr, std::string_view sOld, std::string_view sNew) const
{
    std::string result(sStr);
    if (sOld.empty())
        return result;
    const bool restart = sNew.size() < sOld.size(); // the text shrinks: the loop ends
    std::size_t from = 0;
    while ((from = result.find(sOld, from)) != std::string::npos) {
        result.replace(from, sOld.size(), sNew);
        from = restart ? 0 : from + sNew.size();
    }
    return result;
}

} // namespace pel::common
