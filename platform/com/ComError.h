#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pel::com {

// Error numbers of the component runtime, as callers test them.
namespace errc {
constexpr int32_t InvalidProcedureCall = 5;
constexpr int32_t Overflow = 6;
constexpr int32_t OutOfMemory = 7;
constexpr int32_t SubscriptOutOfRange = 9;
constexpr int32_t TypeMismatch = 13;
constexpr int32_t FileNotFound = 53;
constexpr int32_t LoadingLibraryFailed = 48;
constexpr int32_t ObjectNotSet = 91;
constexpr int32_t InvalidUseOfNull = 94;
constexpr int32_t ObjectRequired = 424;
constexpr int32_t CannotCreateObject = 429;
constexpr int32_t NotSupported = 438;
constexpr int32_t ActionNotSupported = 445;
constexpr int32_t ArgumentNotOptional = 449;
constexpr int32_t WrongArgumentCount = 450;
constexpr int32_t AutomationError = 440;
constexpr int32_t EntryPointNotFound = 453;
// Base of the numbers that a component defines for its own errors.
constexpr int32_t ObjectErrorBase = -2147221504;
} // namespace errc

// An error raised across a late-bound call: a number and a description that the
// caller can log or show. `detail` says what exactly failed (an identifier, a
// path); it is kept apart so that the description stays the well-known text.
class ComError : public std::runtime_error {
public:
    // An empty description takes the standard text of the number.
    explicit ComError(int32_t number, std::string description = {}, std::string detail = {});

    int32_t number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& detail() const { return detail_; }

    // The standard description of a runtime error number ("Type mismatch" for 13);
    // "Application-defined or object-defined error" for numbers it does not know.
    static std::string standardDescription(int32_t number);

private:
    int32_t number_;
    std::string description_;
    std::string detail_;
};

} // namespace pel::com
