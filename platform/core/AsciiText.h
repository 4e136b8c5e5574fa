#pragma once

#include <string>
#include <string_view>

namespace pel::platform {

// Text helpers that treat only the ASCII letters as letters and leave every other
// byte alone, so that UTF-8 text keeps its bytes. Names of keys, members, classes
// and tags are compared this way throughout the platform.

inline char asciiLowerChar(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = asciiLowerChar(c);
    return out;
}

inline std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

inline bool asciiEqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLowerChar(a[i]) != asciiLowerChar(b[i]))
            return false;
    return true;
}

// The sets of blanks that trimmed() removes. Each reader names the one its
// format trims, so that two readers that trim differently say so.
inline constexpr std::string_view kSpace = " ";
inline constexpr std::string_view kSpaceTab = " \t";
inline constexpr std::string_view kWhitespace = " \t\r\n";

// `s` without the characters of `set` at both ends.
inline std::string_view trimmed(std::string_view s, std::string_view set)
{
    const std::size_t first = s.find_first_not_of(set);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(set) - first + 1);
}

} // namespace pel::platform
