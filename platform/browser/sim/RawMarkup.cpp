#include "platform/browser/sim/RawMarkup.h"

#include "platform/core/AsciiText.h"
#include "platform/core/Utf8.h"

namespace pel::platform::sim {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTagSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

// The states of the tokenizer inside a tag, after its name.
enum class InTag { BeforeName, Name, AfterName, BeforeValue, DoubleQuoted, SingleQuoted, Unquoted, AfterQuoted };

// Reads the attributes of a tag from `at` up to and with its ">", as the
// tokenizer reads them. Returns the offset just past the tag, or npos when the
// markup ends inside it.
std::size_t readAttributes(std::string_view raw, std::size_t at)
{
    InTag state = InTag::BeforeName;
    for (std::size_t i = at; i < raw.size(); ++i) {
        const char c = raw[i];
        const bool space = isTagSpace(c);
        switch (state) {
        case InTag::BeforeName:
        case InTag::AfterName:
            if (c == '>')
                return i + 1;
            if (state == InTag::AfterName && c == '=')
                state = InTag::BeforeValue;
            else if (c == '/')
                state = InTag::BeforeName;
            else if (!space)
                state = InTag::Name; // "=" may begin a name
            break;
        case InTag::Name:
            if (c == '>')
                return i + 1;
            if (c == '=')
                state = InTag::BeforeValue;
            else if (space || c == '/')
                state = c == '/' ? InTag::BeforeName : InTag::AfterName;
            break;
        case InTag::BeforeValue:
            if (c == '>')
                return i + 1;
            if (c == '"')
                state = InTag::DoubleQuoted;
            else if (c == '\'')
                state = InTag::SingleQuoted;
            else if (!space)
                state = InTag::Unquoted;
            break;
        case InTag::DoubleQuoted:
        case InTag::SingleQuoted:
            if (c == (state == InTag::DoubleQuoted ? '"' : '\''))
                state = InTag::AfterQuoted;
            break;
        case InTag::Unquoted:
        case InTag::AfterQuoted:
            if (c == '>')
                return i + 1;
            if (space || state == InTag::AfterQuoted)
                state = c == '/' || space ? InTag::BeforeName : InTag::Name;
            break;
        }
    }
    return npos;
}

// Reads a tag whose name starts at `at`. Returns the offset just past it, or npos.
std::size_t readTag(std::string_view raw, std::size_t at, std::string& name)
{
    std::size_t length = 0;
    name = readTagName(raw, at, &length);
    return readAttributes(raw, at + length);
}

// The end of a comment, declaration or bogus comment that starts at `at` ("<!", "<?", "</" + other).
std::size_t declarationEnd(std::string_view raw, std::size_t at)
{
    const bool comment = raw.substr(at).starts_with("<!--");
    const std::size_t close = comment ? raw.find("-->", at + 4) : raw.find('>', at + 2);
    if (close == npos)
        return raw.size();
    return close + (comment ? 3 : 1);
}

} // namespace

bool readAsReplacement(char32_t c)
{
    return (c >= 0x1 && c <= 0x8) || c == 0xB || (c >= 0xE && c <= 0x1F) || (c >= 0x7F && c <= 0x9F)
           || (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

std::string readTagName(std::string_view raw, std::size_t at, std::size_t* length)
{
    std::string name;
    std::size_t i = at;
    while (i < raw.size() && !isTagSpace(raw[i]) && raw[i] != '/' && raw[i] != '>') {
        std::size_t bytes = 1;
        const char32_t c = readCodePoint(raw, i, bytes);
        if (c == 0 || c == 0xFFFD || readAsReplacement(c))
            name += "\xEF\xBF\xBD";
        else if (c < 0x80)
            name += asciiLowerChar(raw[i]);
        else
            name.append(raw, i, bytes);
        i += bytes;
    }
    if (length)
        *length = i - at;
    return name;
}

std::vector<RawToken> readRawMarkup(std::string_view raw)
{
    std::vector<RawToken> tokens;
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i + 1 < raw.size()) {
        const char next = raw[i + 1];
        const bool startTag = isAsciiLetter(next);
        const bool slash = next == '/' && i + 2 < raw.size();
        const bool endTag = slash && isAsciiLetter(raw[i + 2]);
        if (raw[i] != '<' || !(startTag || slash || next == '!' || next == '?')) {
            ++i;
            continue;
        }
        if (i > textStart)
            tokens.push_back({RawToken::Kind::Text, textStart, i, {}});
        RawToken token{RawToken::Kind::Other, i, raw.size(), {}};
        if (startTag || endTag) {
            const std::size_t past = readTag(raw, i + (endTag ? 2 : 1), token.name);
            if (past != npos) {
                token.kind = endTag ? RawToken::Kind::EndTag : RawToken::Kind::StartTag;
                token.end = past;
            } else {
                token.name.clear();
            }
        } else if (slash && raw[i + 2] == '>') {
            token.end = i + 3;
        } else {
            token.end = declarationEnd(raw, i);
        }
        tokens.push_back(token);
        i = textStart = token.end;
    }
    if (raw.size() > textStart)
        tokens.push_back({RawToken::Kind::Text, textStart, raw.size(), {}});
    return tokens;
}

} // namespace pel::platform::sim
