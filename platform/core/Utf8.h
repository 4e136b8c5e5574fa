#pragma once

#include <cstddef>
#include <string_view>

namespace pel::platform {

// The length of the valid UTF-8 sequence at the start of `text` (1 for ASCII),
// 0 when it does not start with one: empty text, a stray continuation byte, or
// a cut-off, overlong or surrogate sequence, or one past U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text);

// The code point that starts at `at` in the UTF-8 text `text`; `length`
// receives how many bytes it takes. A byte that starts no valid sequence reads
// as U+FFFD on its own, so the bytes after it are read afresh.
char32_t readCodePoint(std::string_view text, std::size_t at, std::size_t& length);

} // namespace pel::platform
