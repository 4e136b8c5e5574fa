// Variant text conversions (platform/com/Variant): texts read as numbers, Booleans
// and dates; numbers and dates written as text and read back; dates built from
// their parts; arrays with bounds anywhere in the 32-bit range.
//
// Oracles:
// - reference model of number texts (blanks, sign, digits, point, exponent, or
//   "&H"/"&O" forms), read with strtod: the same texts are numbers, with the same
//   values; whole-number conversions round to even and raise Overflow (6) out of
//   range; everything else raises Type mismatch (13);
// - round trips: a number's text reads back within the 15 digits it is written
//   with and then writes the same text again; a date's text reads back as the
//   same date; a date built from parts writes exactly those parts;
// - dates outside the years 100 to 9999, and NaN or infinity, raise Overflow;
// - array bounds: every index from the lower to the upper bound reads, one
//   outside raises Subscript out of range (9), and bounds that do not fit raise
//   an error instead of wrapping around.

#include "fuzz/FuzzCheck.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

using pel::com::ComError;
using pel::com::Variant;
using pel::com::VariantArray;
using pel::fuzz::printable;

// Serials of 1 January 100 and of the day after 31 December 9999.
constexpr double kFirstDate = -657434.0;
constexpr double kAfterLastDate = 2958466.0;

// Runs `f` and gives the number of the ComError it raised, or 0.
template <class F>
int32_t errorOf(F&& f)
{
    try {
        f();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

std::optional<double> modelNumber(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (s.size() > 2 && s[0] == '&' && std::string_view("HhOo").find(s[1]) != std::string_view::npos) {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        const std::string_view digits = s.substr(2);
        std::uint64_t v = 0;
        for (char c : digits) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
            if (d >= (hex ? 16 : 8))
                return std::nullopt;
            v = v * (hex ? 16 : 8) + static_cast<std::uint64_t>(d);
            if (v > 0xFFFFFFFFull)
                return std::nullopt;
        }
        if (hex && digits.size() <= 4)
            return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++digits;
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exp = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            ++exp;
        if (exp == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    const std::string text(s);
    const double v = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

template <class Int>
void checkWhole(const Variant& v, std::optional<double> model, Int (Variant::*convert)() const, const char* name)
{
    Int got = 0;
    const int32_t error = errorOf([&] { got = (v.*convert)(); });
    int32_t expectedError = 13;
    if (model) {
        const double r = std::nearbyint(*model);
        expectedError = r < std::numeric_limits<Int>::min() || r > std::numeric_limits<Int>::max() ? 6 : 0;
        if (!expectedError)
            FUZZ_CHECK(got == static_cast<Int>(r), std::string(name) + " of \"" + printable(v.toString()) + "\"");
    }
    FUZZ_CHECK(error == expectedError, std::string(name) + " of \"" + printable(v.toString()) + "\" raised "
                                           + std::to_string(error) + ", model " + std::to_string(expectedError));
}

void numberText(const std::string& text)
{
    const Variant v(text);
    const std::optional<double> model = modelNumber(text);
    FUZZ_CHECK(v.isNumeric() == model.has_value(), "isNumeric(\"" + printable(text) + "\")");
    double got = 0;
    const int32_t error = errorOf([&] { got = v.toDouble(); });
    FUZZ_CHECK(error == (model ? 0 : 13), "toDouble(\"" + printable(text) + "\") raised " + std::to_string(error));
    if (model)
        FUZZ_CHECK(got == *model || (got == 0 && *model == 0), "toDouble(\"" + printable(text) + "\")");
    checkWhole<int32_t>(v, model, &Variant::toLong, "toLong");
    checkWhole<int16_t>(v, model, &Variant::toInteger, "toInteger");

    // Booleans: "True"/"False" in any case, or any number.
    std::string word = text;
    while (!word.empty() && (word.front() == ' ' || word.front() == '\t'))
        word.erase(0, 1);
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t'))
        word.pop_back();
    for (char& c : word)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    bool b = false;
    const int32_t boolError = errorOf([&] { b = v.toBool(); });
    if (word == "true" || word == "false")
        FUZZ_CHECK(boolError == 0 && b == (word == "true"), "toBool(\"" + printable(text) + "\")");
    else
        FUZZ_CHECK(boolError == (model ? 0 : 13) && (!model || b == (*model != 0)),
                   "toBool(\"" + printable(text) + "\")");
}

void numberRoundTrip(double d)
{
    if (!std::isfinite(d)) {
        (void)Variant(d).toString();
        return;
    }
    const std::string text = Variant(d).toString();
    // Within the last 15-digit step below the largest double the text rounds up
    // past it and reads as out of range, as in the language the callers follow.
    if (!std::isfinite(std::strtod(text.c_str(), nullptr)))
        return;
    double back = 0;
    const int32_t error = errorOf([&] { back = Variant(text).toDouble(); });
    FUZZ_CHECK(error == 0, "the text \"" + text + "\" of a number does not read back");
    FUZZ_CHECK(std::fabs(back - d) <= std::fabs(d) * 1e-14, "\"" + text + "\" read back far from the number");
    FUZZ_CHECK_EQ(Variant(back).toString(), text);
}

void dateRoundTrip(double serial)
{
    Variant date;
    const int32_t error = errorOf([&] { date = Variant::date(serial); });
    const bool inRange = std::isfinite(serial) && serial >= kFirstDate && serial < kAfterLastDate;
    FUZZ_CHECK(error == (inRange ? 0 : 6), "date(" + std::to_string(serial) + ") raised " + std::to_string(error));
    if (!inRange)
        return;
    const std::string text = date.toString();
    double back = 0;
    FUZZ_CHECK(errorOf([&] { back = Variant(text).toDate(); }) == 0, "the date text \"" + text + "\" does not read");
    FUZZ_CHECK_EQ(Variant::date(back).toString(), text);
    // Between -1 and 0 the serial reads as the same time of 30 December 1899.
    const double expected = serial > -1 && serial < 0 ? -serial : serial;
    FUZZ_CHECK(std::fabs(back - expected) <= 0.5 / 86400 + 1e-9 * std::fabs(serial),
               "\"" + text + "\" read back as " + std::to_string(back) + " for " + std::to_string(serial));
}

void dateText(const std::string& text)
{
    double serial = 0;
    const int32_t error = errorOf([&] { serial = Variant(text).toDate(); });
    if (error == 0) {
        const std::string written = Variant::date(serial).toString();
        FUZZ_CHECK_EQ(Variant::date(Variant(written).toDate()).toString(), written);
    } else {
        FUZZ_CHECK(error == 13 || error == 6, "toDate(\"" + printable(text) + "\") raised " + std::to_string(error));
    }
}

void dateParts(FuzzedDataProvider& in)
{
    const int year = in.ConsumeIntegralInRange(-100, 12000), month = in.ConsumeIntegralInRange(-1, 14),
              day = in.ConsumeIntegralInRange(-1, 33), hour = in.ConsumeIntegralInRange(-1, 25),
              minute = in.ConsumeIntegralInRange(-1, 61), second = in.ConsumeIntegralInRange(-1, 61);
    Variant date;
    const int32_t error = errorOf([&] { date = Variant::date(year, month, day, hour, minute, second); });
    if (error != 0) {
        FUZZ_CHECK(error == 5 || error == 6, "date from parts raised " + std::to_string(error));
        FUZZ_CHECK(error == 5 || year < 100 || year > 9999,
                   "a date of the year " + std::to_string(year) + " overflowed");
        return;
    }
    FUZZ_CHECK(year >= 100 && year <= 9999, "a date of the year " + std::to_string(year) + " was accepted");
    char expected[64];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    std::string text = date.toString();
    if (text.size() == 10)
        text += " 00:00:00";
    FUZZ_CHECK_EQ(text, std::string(expected));
}

void arrayBounds(FuzzedDataProvider& in)
{
    const auto lower = in.ConsumeIntegral<int32_t>();
    const auto count = in.ConsumeIntegralInRange<std::size_t>(0, 4);
    VariantArray a;
    const int64_t upper = static_cast<int64_t>(lower) + static_cast<int64_t>(count) - 1;
    const int32_t error = errorOf([&] { a = VariantArray(std::vector<Variant>(count, Variant(int32_t{7})), lower); });
    if (upper > std::numeric_limits<int32_t>::max() || upper < std::numeric_limits<int32_t>::min()) {
        FUZZ_CHECK(error != 0, "an array whose upper bound does not fit was made");
        return;
    }
    FUZZ_CHECK(error == 0, "array (" + std::to_string(lower) + " To " + std::to_string(upper) + ") raised");
    FUZZ_CHECK(a.upperBound() == upper, "upper bound " + std::to_string(a.upperBound()));
    for (int64_t i = lower; i <= upper; ++i)
        FUZZ_CHECK(a.at(static_cast<int32_t>(i)).toLong() == 7, "element " + std::to_string(i));
    if (lower > std::numeric_limits<int32_t>::min())
        FUZZ_CHECK(errorOf([&] { a.at(lower - 1); }) == 9, "index below the lower bound");
    if (upper < std::numeric_limits<int32_t>::max())
        FUZZ_CHECK(errorOf([&] { a.at(static_cast<int32_t>(upper + 1)); }) == 9, "index above the upper bound");

    // Growing by one past the largest index, and a new upper bound anywhere.
    const int32_t pushError = errorOf([&] { a.push_back(Variant()); });
    FUZZ_CHECK((pushError != 0) == (upper == std::numeric_limits<int32_t>::max()), "push_back at the top");
    const int32_t newUpper = in.ConsumeIntegralInRange<int32_t>(
        lower == std::numeric_limits<int32_t>::min() ? lower : lower - 1,
        static_cast<int32_t>(std::min<int64_t>(std::numeric_limits<int32_t>::max(), int64_t{lower} + 8)));
    FUZZ_CHECK(errorOf([&] { a.redim(newUpper); }) == 0, "redim to " + std::to_string(newUpper));
    FUZZ_CHECK(a.upperBound() == newUpper && a.lowerBound() == lower, "bounds after redim");
    if (lower > std::numeric_limits<int32_t>::min() + 1)
        FUZZ_CHECK(errorOf([&] { a.redim(lower - 2); }) == 9, "redim below the lower bound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: numberText(in.ConsumeRemainingBytesAsString()); break;
    case 1: numberRoundTrip(in.ConsumeFloatingPoint<double>()); break;
    case 2: {
        static constexpr double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              -std::numeric_limits<double>::infinity(), 1e300, -1e300};
        switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: dateRoundTrip(in.ConsumeFloatingPointInRange(-700000.0, 3000000.0)); break;
        case 1: dateRoundTrip(in.ConsumeFloatingPoint<double>()); break;
        default: dateRoundTrip(kSpecial[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kSpecial) - 1)]); break;
        }
        break;
    }
    case 3: dateText(in.ConsumeRemainingBytesAsString()); break;
    case 4: dateParts(in); break;
    default: arrayBounds(in); break;
    }
    return 0;
}
