#include "platform/com/Variant.h"

#include "platform/core/AsciiText.h"

#include "platform/com/ComError.h"
#include "platform/com/Dispatch.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <new>
#include <ostream>

namespace pel::com {

// ---- VariantArray ---------------------------------------------------------

namespace {

// The upper bound of `count` elements from `lower`, computed without overflow;
// ComError 6 (Overflow) when it does not fit in 32 bits.
int32_t upperBoundOf(int32_t lower, size_t count)
{
    const int64_t upper = static_cast<int64_t>(lower) + static_cast<int64_t>(count) - 1;
    if (count > static_cast<size_t>(std::numeric_limits<uint32_t>::max()) || upper > std::numeric_limits<int32_t>::max()
        || upper < std::numeric_limits<int32_t>::min())
        throw ComError(errc::Overflow, {}, "array bounds");
    return static_cast<int32_t>(upper);
}

} // namespace

VariantArray::VariantArray(std::vector<Variant> items, int32_t lowerBound)
    : items_(std::move(items))
    , lower_(lowerBound)
{
    upperBoundOf(lower_, items_.size());
}

size_t VariantArray::size() const
{
    return items_.size();
}

bool VariantArray::empty() const
{
    return items_.empty();
}

int32_t VariantArray::upperBound() const
{
    return upperBoundOf(lower_, items_.size());
}

Variant& VariantArray::at(int32_t index)
{
    if (index < lower_ || index > upperBound())
        throw ComError(errc::SubscriptOutOfRange, {}, "index " + std::to_string(index));
    return items_[static_cast<size_t>(static_cast<int64_t>(index) - lower_)];
}

const Variant& VariantArray::at(int32_t index) const
{
    return const_cast<VariantArray*>(this)->at(index);
}

void VariantArray::redim(int32_t upperBound)
{
    const int64_t count = static_cast<int64_t>(upperBound) - lower_ + 1;
    if (count < 0)
        throw ComError(errc::SubscriptOutOfRange, {}, "upper bound " + std::to_string(upperBound));
    try {
        items_.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        // Up to 2^32 elements can be asked for: report it as the language does.
        throw ComError(errc::OutOfMemory, {}, "upper bound " + std::to_string(upperBound));
    }
}

void VariantArray::push_back(Variant v)
{
    upperBoundOf(lower_, items_.size() + 1);
    items_.push_back(std::move(v));
}

bool operator==(const VariantArray& a, const VariantArray& b)
{
    return a.lower_ == b.lower_ && a.items_ == b.items_;
}

// ---- Variant ------------------------------------------------------------

Variant::ArrayBox::ArrayBox(VariantArray a)
    : array(std::make_unique<VariantArray>(std::move(a)))
{
}
Variant::ArrayBox::ArrayBox(const ArrayBox& o)
    : array(o.array ? std::make_unique<VariantArray>(*o.array) : nullptr)
{
}
Variant::ArrayBox& Variant::ArrayBox::operator=(const ArrayBox& o)
{
    if (this != &o)
        array = o.array ? std::make_unique<VariantArray>(*o.array) : nullptr;
    return *this;
}
Variant::ArrayBox::~ArrayBox() = default;
bool Variant::ArrayBox::operator==(const ArrayBox& o) const
{
    if (!array || !o.array)
        return !array && !o.array;
    return *array == *o.array;
}

namespace {

[[noreturn]] void typeMismatch(const std::string& detail = {})
{
    throw ComError(errc::TypeMismatch, {}, detail);
}

[[noreturn]] void invalidUseOfNull()
{
    throw ComError(errc::InvalidUseOfNull);
}

// Reads a text as a number: blanks around it, an optional sign, digits with an
// optional decimal point and exponent, or "&H"/"&O" followed by hexadecimal or
// octal digits (up to 4 hexadecimal digits read as a 16-bit number, as a literal would).
bool parseNumber(std::string_view text, double& out)
{
    std::string_view s = platform::trimmed(text, platform::kSpaceTab);
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        std::string_view digits = s.substr(2);
        uint32_t v = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, hex ? 16 : 8);
        if (ec != std::errc() || ptr != digits.data() + digits.size())
            return false;
        if (hex && digits.size() <= 4)
            out = static_cast<int16_t>(static_cast<uint16_t>(v));
        else
            out = static_cast<int32_t>(v);
        return true;
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Only plain decimal forms: no "inf", "nan" or hexadecimal floating point.
    size_t i = 0, mantissaDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range && ptr == s.data() + s.size()) {
        // Beyond the range of a double: a value too small to tell from 0 reads as
        // 0 or the nearest tiny value, one too large is no number (infinity).
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        v = strtod_l(std::string(s).c_str(), nullptr, cLocale);
        ec = std::errc();
    }
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = negative ? -v : v;
    return true;
}

std::string formatDouble(double v)
{
    if (v == 0)
        return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double v)
{
    return std::nearbyint(v);
}

template <class Int>
Int toWhole(double v)
{
    if (!std::isfinite(v))
        throw ComError(errc::Overflow);
    const double r = roundHalfEven(v);
    if (r < static_cast<double>(std::numeric_limits<Int>::min())
        || r > static_cast<double>(std::numeric_limits<Int>::max()))
        throw ComError(errc::Overflow);
    return static_cast<Int>(r);
}

// Days from 1 January 1970 of a civil date (proleptic Gregorian calendar).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

const int64_t kSerialEpoch = daysFromCivil(1899, 12, 30);

// Dates run from 1 January 100 to 31 December 9999.
const double kFirstDateSerial = static_cast<double>(daysFromCivil(100, 1, 1) - kSerialEpoch);
const double kAfterLastDateSerial = static_cast<double>(daysFromCivil(10000, 1, 1) - kSerialEpoch);

// `serial` when it is a date; ComError 6 (Overflow) outside the years 100 to 9999,
// and for NaN or infinity.
double checkedDate(double serial)
{
    if (!(serial >= kFirstDateSerial && serial < kAfterLastDateSerial))
        throw ComError(errc::Overflow, {}, "not a date between the years 100 and 9999");
    return serial;
}

double serialOf(int year, int month, int day, int hour, int minute, int second)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        throw ComError(errc::InvalidProcedureCall, {}, "not a valid date or time");
    int64_t y = 0;
    unsigned m = 0, d = 0;
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    civilFromDays(days, y, m, d);
    if (y != year || static_cast<int>(m) != month || static_cast<int>(d) != day)
        throw ComError(errc::InvalidProcedureCall, {}, "not a valid date");
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    const double serial = static_cast<double>(days - kSerialEpoch);
    // Before the epoch the time of day still counts forward from midnight.
    return checkedDate(serial < 0 ? serial - time : serial + time);
}

std::string formatDate(double serial)
{
    const double wholeDays = std::trunc(serial);
    int64_t seconds = std::llround(std::fabs(serial - wholeDays) * 86400.0);
    int64_t days = static_cast<int64_t>(wholeDays);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    char buf[64];
    std::string text;
    if (days != 0 || seconds == 0) {
        int64_t y = 0;
        unsigned m = 0, d = 0;
        civilFromDays(days + kSerialEpoch, y, m, d);
        std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
        text = buf;
    }
    if (seconds != 0) {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                      static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
        if (!text.empty())
            text += ' ';
        text += buf;
    }
    return text;
}

bool readInt(std::string_view s, size_t& pos, size_t digits, int& out)
{
    if (pos + digits > s.size())
        return false;
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    pos += digits;
    return true;
}

// "HH:MM[:SS]" from `pos` to the end of `s`.
bool readTime(std::string_view s, size_t pos, int& hour, int& minute, int& second)
{
    if (!readInt(s, pos, 2, hour) || pos >= s.size() || s[pos++] != ':' || !readInt(s, pos, 2, minute))
        return false;
    if (pos < s.size()) {
        if (s[pos++] != ':' || !readInt(s, pos, 2, second))
            return false;
    }
    return pos == s.size();
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" or "HH:MM[:SS]".
bool parseDate(std::string_view text, double& out)
{
    const std::string_view s = platform::trimmed(text, platform::kSpaceTab);
    size_t pos = 0;
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    if (s.size() >= 10 && s[4] == '-') {
        if (!readInt(s, pos, 4, year) || s[pos++] != '-' || !readInt(s, pos, 2, month) || pos >= s.size()
            || s[pos++] != '-' || !readInt(s, pos, 2, day))
            return false;
        if (pos < s.size() && ((s[pos] != ' ' && s[pos] != 'T') || !readTime(s, pos + 1, hour, minute, second)))
            return false;
    } else if (!readTime(s, pos, hour, minute, second)) {
        return false;
    }
    try {
        out = serialOf(year, month, day, hour, minute, second);
    } catch (const ComError&) {
        return false;
    }
    return true;
}

} // namespace

int32_t Variant::checkedLong(long double v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw ComError(errc::Overflow);
    return static_cast<int32_t>(v);
}

Variant::Variant(Ref<Dispatch> v)
    : value_(std::move(v))
{
}
Variant::Variant(Dispatch* v)
    : value_(Ref<Dispatch>(v))
{
}
Variant::Variant(VariantArray v)
    : value_(ArrayBox(std::move(v)))
{
}

Variant::Variant(const std::vector<std::string>& strings)
{
    std::vector<Variant> items;
    items.reserve(strings.size());
    for (const auto& s : strings)
        items.emplace_back(s);
    value_ = ArrayBox(VariantArray(std::move(items)));
}

Variant Variant::null()
{
    Variant v;
    v.value_ = NullTag{};
    return v;
}

Variant Variant::date(double serial)
{
    Variant v;
    v.value_ = DateValue{checkedDate(serial)};
    return v;
}

Variant Variant::date(int year, int month, int day, int hour, int minute, int second)
{
    return date(serialOf(year, month, day, hour, minute, second));
}

Variant Variant::nothing()
{
    return Variant(Ref<Dispatch>());
}

Variant::Type Variant::type() const
{
    static constexpr Type kTypes[] = {Type::Empty,  Type::Null, Type::Boolean, Type::Integer, Type::Long,
                                      Type::Double, Type::Date, Type::String,  Type::Object,  Type::Array};
    return kTypes[value_.index()];
}

std::string Variant::typeName() const
{
    switch (type()) {
    case Type::Empty: return "Empty";
    case Type::Null: return "Null";
    case Type::Boolean: return "Boolean";
    case Type::Integer: return "Integer";
    case Type::Long: return "Long";
    case Type::Double: return "Double";
    case Type::Date: return "Date";
    case Type::String: return "String";
    case Type::Object: return std::get<Ref<Dispatch>>(value_) ? "Object" : "Nothing";
    case Type::Array: return "Variant()";
    }
    return "Unknown";
}

bool Variant::isNumeric() const
{
    double ignored = 0;
    switch (type()) {
    case Type::Empty:
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Double: return true;
    case Type::String: return parseNumber(std::get<std::string>(value_), ignored);
    default: return false;
    }
}

bool Variant::toBool() const
{
    switch (type()) {
    case Type::Empty: return false;
    case Type::Null: invalidUseOfNull();
    case Type::Boolean: return std::get<bool>(value_);
    case Type::Integer: return std::get<int16_t>(value_) != 0;
    case Type::Long: return std::get<int32_t>(value_) != 0;
    case Type::Double: return std::get<double>(value_) != 0;
    case Type::Date: return std::get<DateValue>(value_).serial != 0;
    case Type::String: {
        const std::string_view s = platform::trimmed(std::get<std::string>(value_), platform::kSpaceTab);
        if (platform::asciiEqualNoCase(s, "True"))
            return true;
        if (platform::asciiEqualNoCase(s, "False"))
            return false;
        double v = 0;
        if (!parseNumber(s, v))
            typeMismatch("\"" + std::get<std::string>(value_) + "\" is not a Boolean");
        return v != 0;
    }
    case Type::Object:
    case Type::Array: break;
    }
    typeMismatch(typeName() + " is not a Boolean");
}

double Variant::toDouble() const
{
    switch (type()) {
    case Type::Empty: return 0;
    case Type::Null: invalidUseOfNull();
    case Type::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Type::Integer: return std::get<int16_t>(value_);
    case Type::Long: return std::get<int32_t>(value_);
    case Type::Double: return std::get<double>(value_);
    case Type::Date: return std::get<DateValue>(value_).serial;
    case Type::String: {
        double v = 0;
        if (!parseNumber(std::get<std::string>(value_), v))
            typeMismatch("\"" + std::get<std::string>(value_) + "\" is not a number");
        return v;
    }
    case Type::Object:
    case Type::Array: break;
    }
    typeMismatch(typeName() + " is not a number");
}

int16_t Variant::toInteger() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Type::Integer: return std::get<int16_t>(value_);
    default: return toWhole<int16_t>(toDouble());
    }
}

int32_t Variant::toLong() const
{
    switch (type()) {
    case Type::Boolean: return std::get<bool>(value_) ? -1 : 0;
    case Type::Integer: return std::get<int16_t>(value_);
    case Type::Long: return std::get<int32_t>(value_);
    default: return toWhole<int32_t>(toDouble());
    }
}

double Variant::toDate() const
{
    switch (type()) {
    case Type::Date: return std::get<DateValue>(value_).serial;
    case Type::String: {
        double v = 0;
        if (parseDate(std::get<std::string>(value_), v))
            return v;
        typeMismatch("\"" + std::get<std::string>(value_) + "\" is not a date");
    }
    case Type::Empty:
    case Type::Boolean:
    case Type::Integer:
    case Type::Long:
    case Type::Double: return checkedDate(toDouble());
    case Type::Null: invalidUseOfNull();
    case Type::Object:
    case Type::Array: break;
    }
    typeMismatch(typeName() + " is not a date");
}

std::string Variant::toString() const
{
    switch (type()) {
    case Type::Empty: return {};
    case Type::Null: invalidUseOfNull();
    case Type::Boolean: return std::get<bool>(value_) ? "True" : "False";
    case Type::Integer: return std::to_string(std::get<int16_t>(value_));
    case Type::Long: return std::to_string(std::get<int32_t>(value_));
    case Type::Double: return formatDouble(std::get<double>(value_));
    case Type::Date: return formatDate(std::get<DateValue>(value_).serial);
    case Type::String: return std::get<std::string>(value_);
    case Type::Object:
    case Type::Array: break;
    }
    typeMismatch(typeName() + " is not a text");
}

Ref<Dispatch> Variant::toObject() const
{
    if (const auto* obj = std::get_if<Ref<Dispatch>>(&value_))
        return *obj;
    throw ComError(errc::ObjectRequired, {}, typeName() + " is not an object");
}

const VariantArray& Variant::toArray() const
{
    if (const auto* box = std::get_if<ArrayBox>(&value_))
        return *box->array;
    typeMismatch(typeName() + " is not an array");
}

VariantArray& Variant::toArray()
{
    if (auto* box = std::get_if<ArrayBox>(&value_))
        return *box->array;
    typeMismatch(typeName() + " is not an array");
}

std::vector<std::string> Variant::toStringArray() const
{
    if (isEmpty())
        return {};
    std::vector<std::string> out;
    const VariantArray& a = toArray();
    out.reserve(a.size());
    for (const Variant& v : a.items())
        out.push_back(v.toString());
    return out;
}

bool operator==(const Variant& a, const Variant& b)
{
    return a.value_ == b.value_;
}

std::ostream& operator<<(std::ostream& out, const Variant& v)
{
    out << v.typeName();
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
    case Variant::Type::Object: break;
    case Variant::Type::String: out << " \"" << v.toString() << '"'; break;
    case Variant::Type::Array: {
        const VariantArray& a = v.toArray();
        out << '(' << a.lowerBound() << " To " << a.upperBound() << ") {";
        const char* sep = "";
        for (const Variant& item : a.items()) {
            out << sep << item;
            sep = ", ";
        }
        out << '}';
        break;
    }
    default: out << ' ' << v.toString(); break;
    }
    return out;
}

} // namespace pel::com
