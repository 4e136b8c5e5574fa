#pragma once

#include <string>

namespace pel::common {

// The command tail: a program's arguments after its name, joined by single spaces.
inline std::string joinCommandTail(int argc, const char* const* argv)
{
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            tail += ' ';
        tail += argv[i];
    }
    return tail;
}

} // namespace pel::common
