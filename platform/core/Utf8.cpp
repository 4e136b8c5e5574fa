/*
 * Decodes UTF-8 one code point at a time. readCodePoint() has utf8SequenceLength() check the bytes
 * first and only then joins their payload bits, so its shifts need no checks of their own. An
 * invalid start, or `at` equal to the text's size, yields U+FFFD with length 1.
 */
#include "platform/core/Utf8.h"

namespace pel::platform {

std::size_t utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong form: its second byte is below 0xA0, so the result is 0.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

char32_t readCodePoint(std::string_view text, std::size_t at, std::size_t& length)
{
    length = utf8SequenceLength(text.substr(at));
    if (length == 0) {
        length = 1;
        return 0xFFFD;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return lead;
    // For length 3 the mask is 0x0F: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return c;
}

} // namespace pel::platform
