#pragma once

// What a harness reports when its oracle disagrees with the code under test: the
// check, the values that differ, and then abort(), which libFuzzer records as a
// crash and keeps the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pel::fuzz {

// Text with every byte outside printable ASCII written as \xHH, for reports; a
// long text is cut after its first 300 bytes.
inline std::string printable(std::string_view s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    constexpr std::size_t kShown = 300;
    std::string out;
    for (unsigned char c : s.substr(0, kShown)) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (s.size() > kShown)
        out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

[[noreturn]] inline void fail(const char* file, int line, const char* check, const std::string& detail)
{
    std::fprintf(stderr, "%s:%d: oracle failed: %s\n%s\n", file, line, check, detail.c_str());
    std::abort();
}

} // namespace pel::fuzz

// FUZZ_CHECK(condition, detail): `detail` is a std::string built only on failure.
#define FUZZ_CHECK(condition, detail)                                                                                  \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::pel::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                                               \
    } while (false)

// FUZZ_CHECK_EQ(actual, expected): both are strings (or string views).
#define FUZZ_CHECK_EQ(actual, expected)                                                                                \
    FUZZ_CHECK((actual) == (expected), "actual:   \"" + ::pel::fuzz::printable(actual) + "\"\nexpected: \""            \
                                           + ::pel::fuzz::printable(expected) + "\"")
