#include "platform/browser/sim/InlineStyle.h"

#include "platform/core/AsciiText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <functional>

namespace pel::platform::sim {
namespace {

// Calls `visit(name, value)` for each declaration in order, both trimmed, the
// value without a trailing "!important".
void forEachDeclaration(std::string_view style, const std::function<void(std::string_view, std::string_view)>& visit)
{
    std::size_t start = 0;
    while (start <= style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string_view::npos)
            end = style.size();
        const std::string_view decl = style.substr(start, end - start);
        const std::size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            const std::string_view name = trimmed(decl.substr(0, colon), kWhitespace);
            std::string_view value = trimmed(decl.substr(colon + 1), kWhitespace);
            constexpr std::string_view important = "!important";
            if (value.size() >= important.size()
                && asciiEqualNoCase(value.substr(value.size() - important.size()), important))
                value = trimmed(value.substr(0, value.size() - important.size()), kWhitespace);
            visit(name, value);
        }
        start = end + 1;
    }
}

int clampToInt(double value)
{
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(std::lround(value));
}

// Whether a number text that is out of the range of a double is one too close
// to 0 (a negative exponent, or no exponent and a whole part of 0) rather than
// one too large.
bool tooCloseToZero(std::string_view number)
{
    const std::size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos)
        return e + 1 < number.size() && number[e + 1] == '-';
    for (char c : number) {
        if (c == '.')
            break;
        if (c != '0' && c != '-')
            return false;
    }
    return true;
}

// A number text without its leading "+"; none when it is empty or has a second
// sign (from_chars takes "-" but not "+").
std::optional<std::string_view> withoutPlus(std::string_view value)
{
    if (!value.empty() && value.front() == '+')
        value.remove_prefix(1);
    else if (!value.empty() && value.front() == '-')
        return value.size() > 1 && (value[1] == '-' || value[1] == '+') ? std::nullopt
                                                                        : std::optional<std::string_view>(value);
    if (value.empty() || value.front() == '+' || value.front() == '-')
        return std::nullopt;
    return value;
}

std::optional<int> parseZIndex(std::string_view text)
{
    const auto value = withoutPlus(text);
    if (!value)
        return std::nullopt;
    long long n = 0;
    const auto result = std::from_chars(value->data(), value->data() + value->size(), n);
    if (result.ptr != value->data() + value->size())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range)
        return value->front() == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return std::nullopt;
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

std::optional<int> nonNegative(std::optional<int> length)
{
    return length && *length >= 0 ? length : std::nullopt;
}

} // namespace

std::string inlineStyleValue(std::string_view style, std::string_view name)
{
    std::string found;
    forEachDeclaration(style, [&](std::string_view n, std::string_view value) {
        if (asciiEqualNoCase(n, name))
            found = value;
    });
    return found;
}

std::optional<int> parseCssPixels(std::string_view text)
{
    text = trimmed(text, kWhitespace);
    if (text.size() >= 2 && asciiEqualNoCase(text.substr(text.size() - 2), "px"))
        text = trimmed(text.substr(0, text.size() - 2), kWhitespace);
    const auto value = withoutPlus(text);
    if (!value)
        return std::nullopt;
    double number = 0;
    const auto result = std::from_chars(value->data(), value->data() + value->size(), number);
    if (result.ptr != value->data() + value->size())
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        if (tooCloseToZero(*value))
            return 0;
        return value->front() == '-' ? INT_MIN : INT_MAX;
    }
    if (result.ec != std::errc() || !std::isfinite(number))
        return std::nullopt;
    return clampToInt(number);
}

ElementStyle parseInlineStyle(std::string_view style)
{
    ElementStyle s;
    s.visibility.clear();
    forEachDeclaration(style, [&s](std::string_view name, std::string_view value) {
        const std::string n = asciiLower(name);
        if (n == "position") {
            const std::string v = asciiLower(value);
            s.position = v == "relative" || v == "absolute" || v == "fixed" || v == "sticky" ? v : "static";
        } else if (n == "display") {
            s.display = asciiLower(value);
        } else if (n == "visibility") {
            const std::string v = asciiLower(value);
            s.visibility = v == "visible" || v == "hidden" || v == "collapse" ? v : "";
        } else if (n == "left") {
            s.left = parseCssPixels(value);
        } else if (n == "top") {
            s.top = parseCssPixels(value);
        } else if (n == "width") {
            s.width = nonNegative(parseCssPixels(value));
        } else if (n == "height") {
            s.height = nonNegative(parseCssPixels(value));
        } else if (n == "z-index") {
            s.zIndex = parseZIndex(value).value_or(0);
        }
    });
    return s;
}

} // namespace pel::platform::sim
