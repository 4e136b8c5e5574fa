#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace pel::common {

// A small variant value: empty, null, Boolean, 16- and 32-bit integers, double,
// text, or an object held by reference. Copying a Value that holds an object copies
// the reference, never the object.
class Value {
public:
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    struct Null {
        bool operator==(const Null&) const = default;
    };
    using Object = std::shared_ptr<void>;
    using Storage = std::variant<Empty, Null, bool, std::int16_t, std::int32_t, double, std::string, Object>;

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(std::int16_t i) : v_(i) {}
    Value(std::int32_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s ? s : "")) {}
    Value(Object o) : v_(std::move(o)) {}

    static Value null() { Value v; v.v_ = Null{}; return v; }

    bool isEmpty() const { return std::holds_alternative<Empty>(v_); }
    bool isNull() const { return std::holds_alternative<Null>(v_); }
    bool isObject() const { return std::holds_alternative<Object>(v_); }

    template <class T> bool holds() const { return std::holds_alternative<T>(v_); }
    // The held value of type T, or nullptr when the value holds another type.
    template <class T> const T* get() const { return std::get_if<T>(&v_); }
    const Storage& storage() const { return v_; }

    // The value as text: "" for empty and null, "True"/"False", numbers in decimal,
    // the text itself; "" for an object.
    std::string toString() const;
    // The value as a number: Booleans give -1 and 0, text is read as a decimal
    // number (blanks around it allowed). `ok` is false for empty, null, objects and
    // text that is not a number; the result is then 0.
    double toDouble(bool* ok = nullptr) const;

    bool operator==(const Value& other) const = default;

private:
    Storage v_;
};

} // namespace pel::common
