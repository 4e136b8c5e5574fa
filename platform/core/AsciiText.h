#pragma once

#include <algorithm>
#include <string>

namespace pel::platform {

// Lower-cases the ASCII letters of `s` and leaves every other byte alone, so that
// UTF-8 text keeps its bytes.
inline std::string asciiLower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return s;
}

} // namespace pel::platform
