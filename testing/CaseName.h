#pragma once

#include <cctype>
#include <string>

namespace pel::test {

// A parameterised test's name from a case's readable name: every character
// that GoogleTest does not take in a name becomes '_'.
inline std::string caseName(std::string name)
{
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// For INSTANTIATE_TEST_SUITE_P over cases with a `name` member.
struct NamedCase {
    template <class Info>
    std::string operator()(const Info& info) const
    {
        return caseName(info.param.name);
    }
};

} // namespace pel::test
