#pragma once

#include "platform/com/Ref.h"

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace pel::com {

class Variant;

// An array of variants with a lower bound (0 unless set otherwise). Indexes are
// the array's own: at(lowerBound()) is the first element, and an index outside
// the bounds raises "Subscript out of range". Both bounds fit in 32 bits: making
// or growing an array whose upper bound would not raises Overflow, and a redim
// that cannot get the memory raises "Out of memory".
class VariantArray {
public:
    VariantArray() = default;
    explicit VariantArray(std::vector<Variant> items, int32_t lowerBound = 0);

    int32_t lowerBound() const { return lower_; }
    // lowerBound() - 1 for an array without elements.
    int32_t upperBound() const;
    size_t size() const;
    bool empty() const;

    Variant& at(int32_t index);
    const Variant& at(int32_t index) const;

    // Changes the upper bound; elements kept up to it, new ones Empty.
    void redim(int32_t upperBound);
    void push_back(Variant v);

    std::vector<Variant>& items() { return items_; }
    const std::vector<Variant>& items() const { return items_; }

    friend bool operator==(const VariantArray& a, const VariantArray& b);

private:
    std::vector<Variant> items_;
    int32_t lower_ = 0;
};

// A value of a late-bound call: Empty, Null, Boolean, Integer (16 bits),
// Long (32 bits), Double, Date, String (UTF-8), Object or Array of variants.
//
// The to...() conversions follow the usual rules of the language the callers
// are written in: numbers and numeric texts convert both ways ("." is the
// decimal point), True is -1 as a number and "True" as text, Empty is 0, ""
// and False, rounding to whole numbers goes to the even neighbour. A value that
// cannot convert raises ComError 13 (Type mismatch), a number out of range
// 6 (Overflow), Null 94 (Invalid use of Null).
class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, Date, String, Object, Array };

    Variant() = default;
    Variant(const Variant&) = default;
    Variant& operator=(const Variant&) = default;
    // A moved-from variant is Empty.
    Variant(Variant&& o) noexcept
        : value_(std::move(o.value_))
    {
        o.value_ = std::monostate{};
    }
    Variant& operator=(Variant&& o) noexcept
    {
        if (this != &o) {
            value_ = std::move(o.value_);
            o.value_ = std::monostate{};
        }
        return *this;
    }
    ~Variant() = default;

    Variant(bool v)
        : value_(v)
    {
    }
    Variant(int16_t v)
        : value_(v)
    {
    }
    Variant(int32_t v)
        : value_(v)
    {
    }
    Variant(double v)
        : value_(v)
    {
    }
    // Other whole numbers (long, size_t, ...) become a Long; ComError 6
    // (Overflow) when the value does not fit in 32 bits.
    template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, int16_t> && !std::is_same_v<T, int32_t>) Variant(T v)
        : value_(checkedLong(static_cast<long double>(v)))
    {
    }
    Variant(std::string v)
        : value_(std::move(v))
    {
    }
    Variant(std::string_view v)
        : value_(std::string(v))
    {
    }
    Variant(const char* v)
        : value_(std::string(v ? v : ""))
    {
    }
    Variant(Ref<Dispatch> v);
    Variant(Dispatch* v);
    Variant(VariantArray v);
    // An array of strings from index 0.
    Variant(const std::vector<std::string>& strings);

    static Variant null();
    // A date: days since 30 December 1899, the fraction being the time of day.
    // Dates run from the year 100 to 9999: a serial outside them, NaN or infinity
    // raises ComError 6 (Overflow), here and in toDate(); parts that name no date
    // or time raise 5 (Invalid procedure call).
    static Variant date(double serial);
    static Variant date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // An object variable that holds no object.
    static Variant nothing();

    Type type() const;
    // The type's name as callers show it ("String", "Long", "Object", ...).
    std::string typeName() const;

    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    // True for Integer, Long, Double, Boolean, Date and texts that read as a number.
    bool isNumeric() const;

    bool toBool() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    double toDouble() const;
    double toDate() const;
    std::string toString() const;
    // The object (null for Nothing); ComError 424 for a value that is no object.
    Ref<Dispatch> toObject() const;
    // The array; ComError 13 for a value that is no array.
    const VariantArray& toArray() const;
    VariantArray& toArray();
    // Every element as a string, in order; an empty vector for Empty.
    std::vector<std::string> toStringArray() const;

    // Same type and same value (arrays element by element, objects by identity).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    static int32_t checkedLong(long double v);

    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    struct DateValue {
        double serial;
        bool operator==(const DateValue&) const = default;
    };
    // Arrays are values: copying a Variant copies its array.
    struct ArrayBox {
        std::unique_ptr<VariantArray> array;
        ArrayBox() = default;
        explicit ArrayBox(VariantArray a);
        ArrayBox(const ArrayBox& o);
        ArrayBox(ArrayBox&&) noexcept = default;
        ArrayBox& operator=(const ArrayBox& o);
        ArrayBox& operator=(ArrayBox&&) noexcept = default;
        ~ArrayBox();
        bool operator==(const ArrayBox& o) const;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, int16_t, int32_t, double, DateValue, std::string,
                                 Ref<Dispatch>, ArrayBox>;
    Storage value_;
};

// Prints the type and the value ("Long 42", "String \"x\"") for diagnostics and tests.
std::ostream& operator<<(std::ostream& out, const Variant& v);

} // namespace pel::com
