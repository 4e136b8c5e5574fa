#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pel::platform::sim {

// A light reading of raw markup that holds only character data and tags, as
// the stretch between two nodes of a parse does: tags are found as the HTML
// tokenizer finds them (quoted attribute values may hold "<" and ">"), and
// everything else is character data. Comments, scripts and other raw text are
// not told apart; they never occur in such a stretch.
struct RawToken {
    enum class Kind { Text, StartTag, EndTag, Other };
    Kind kind;
    std::size_t begin; // offsets in the markup read
    std::size_t end;
    std::string name; // tags: the tag name in lower case
};

// True for the code points that the page parser reads as U+FFFD wherever they
// stand in markup: C0 and C1 controls other than white space, and noncharacters.
// A character reference still puts them into a page's text.
bool readAsReplacement(char32_t c);

// The tag name that starts at `at`, read as the tokenizer reads it: up to
// white space, "/" or ">", ASCII letters in lower case; NUL, bytes that are
// not UTF-8 and the code points of readAsReplacement() as U+FFFD, as the page
// parser reads the rest of the markup. `length` (when given) receives how many
// bytes of `raw` it took.
std::string readTagName(std::string_view raw, std::size_t at, std::size_t* length = nullptr);

// The tokens of `raw` in order; a tag cut off by the end of the markup is Other.
std::vector<RawToken> readRawMarkup(std::string_view raw);

} // namespace pel::platform::sim
