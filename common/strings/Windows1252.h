#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pel::common {

// The Western European single-byte character set, the system's code page of
// the files that other programs write (site files, master passwords, hosts
// files, language packs). Inside, text is UTF-8; it is converted where it meets
// such a file.
//
// All 256 byte values convert and convert back: the five bytes that the set
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same code.
class Windows1252 {
public:
    // The byte-order mark that opens a file written in UTF-8 on purpose.
    static constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

    // Whether `bytes` is valid UTF-8 (pure ASCII included).
    static bool isUtf8(std::string_view bytes);
    // Whether `bytes` is valid UTF-8 and holds a character beyond ASCII.
    static bool isWideUtf8(std::string_view bytes);
    // The UTF-8 text of Windows-1252 bytes.
    static std::string decode(std::string_view bytes);
    // The Windows-1252 bytes of a UTF-8 text; nothing when it holds a character
    // that the set lacks (or is no valid UTF-8).
    static std::optional<std::string> encode(std::string_view utf8);
    // The text of a file whose encoding its first bytes state: one that starts
    // with the UTF-8 byte-order mark is UTF-8 (the mark dropped, the rest kept
    // as it is); every other file is Windows-1252. Nothing is guessed from the
    // bytes.
    static std::string decodeMarked(std::string_view bytes);
    // The number of characters of a UTF-8 text (a byte that starts no valid
    // sequence counts as one).
    static std::size_t characterCount(std::string_view utf8);
    // The first `count` characters of a UTF-8 text.
    static std::string firstCharacters(std::string_view utf8, std::size_t count);
};

} // namespace pel::common
