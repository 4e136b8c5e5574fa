#include "common/strings/Windows1252.h"

#include "platform/core/Utf8.h"

#include <array>

namespace pel::common {

namespace {

// The characters of the bytes 0x80 to 0x9F; 0xA0 to 0xFF are U+00A0 to U+00FF.
constexpr std::array<char32_t, 32> kHighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t characterOf(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::optional<unsigned char> byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

bool Windows1252::isUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = platform::utf8SequenceLength(bytes.substr(at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool Windows1252::isWideUtf8(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return isUtf8(bytes);
    return false;
}

std::string Windows1252::decode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes)
        appendUtf8(out, characterOf(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Windows1252::encode(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        if (platform::utf8SequenceLength(utf8.substr(at)) == 0)
            return std::nullopt;
        std::size_t length = 0;
        const std::optional<unsigned char> byte = byteOf(platform::readCodePoint(utf8, at, length));
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
        at += length;
    }
    return out;
}

std::string Windows1252::decodeMarked(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Bom))
        return std::string(bytes.substr(kUtf8Bom.size()));
    return decode(bytes);
}

std::size_t Windows1252::characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (std::size_t at = 0, length = 0; at < utf8.size(); at += length, ++count)
        platform::readCodePoint(utf8, at, length);
    return count;
}

std::string Windows1252::firstCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t length = 0; count > 0 && at < utf8.size(); at += length, --count)
        platform::readCodePoint(utf8, at, length);
    return std::string(utf8.substr(0, at));
}

} // namespace pel::common
