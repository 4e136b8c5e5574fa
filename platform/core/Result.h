#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace pel {

// Why an operation failed: a message a user can read and, where the failing
// interface reports numbers (the crypto provider), that number. A code of 0
// means that the interface has no numbers.
class Error {
public:
    explicit Error(std::string message, std::uint32_t code = 0)
        : message_(std::move(message))
        , code_(code)
    {
    }

    const std::string& message() const { return message_; }
    std::uint32_t code() const { return code_; }

private:
    std::string message_;
    std::uint32_t code_;
};

namespace detail {
inline const std::string& noMessage()
{
    static const std::string empty;
    return empty;
}
} // namespace detail

// The outcome of a file, crypto or system call: either a value or an Error,
// never both. A function returns its value or its Error directly
// (`return content;`, `return Error{"cannot open " + name};`).
//
// Contract: value(), operator* and operator-> may be used only when ok();
// error() only when !ok(). Breaking that is a programming error and throws
// std::bad_variant_access. message() is always allowed and is empty when ok().
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : state_(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : state_(std::in_place_index<1>, std::move(error))
    {
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(state_); }
    const std::string& message() const { return ok() ? detail::noMessage() : error().message(); }

private:
    std::variant<T, Error> state_;
};

// The outcome of a call that has no value: success, or an Error. A default
// constructed Result<void> is a success (`return {};`). The contract is that of
// Result<T>: error() only when !ok().
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : error_(std::move(error))
    {
    }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }

    const Error& error() const
    {
        if (!error_)
            throw std::bad_variant_access();
        return *error_;
    }
    const std::string& message() const { return ok() ? detail::noMessage() : error_->message(); }

private:
    std::optional<Error> error_;
};

} // namespace pel
