#include "platform/com/ComError.h"

namespace pel::com {

namespace {

std::string composeWhat(int32_t number, const std::string& description, const std::string& detail)
{
    std::string text = "error " + std::to_string(number) + ": " + description;
    if (!detail.empty())
        text += " (" + detail + ")";
    return text;
}

} // namespace

ComError::ComError(int32_t number, std::string description, std::string detail)
    : std::runtime_error(composeWhat(number, description.empty() ? standardDescription(number) : description, detail))
    , number_(number)
    , description_(description.empty() ? standardDescription(number) : std::move(description))
    , detail_(std::move(detail))
{
}

std::string ComError::standardDescription(int32_t number)
{
    switch (number) {
    case errc::InvalidProcedureCall: return "Invalid procedure call or argument";
    case errc::Overflow: return "Overflow";
    case errc::OutOfMemory: return "Out of memory";
    case errc::SubscriptOutOfRange: return "Subscript out of range";
    case errc::TypeMismatch: return "Type mismatch";
    case errc::FileNotFound: return "File not found";
    case errc::LoadingLibraryFailed: return "Error in loading DLL";
    case errc::ObjectNotSet: return "Object variable or With block variable not set";
    case errc::InvalidUseOfNull: return "Invalid use of Null";
    case errc::ObjectRequired: return "Object required";
    case errc::CannotCreateObject: return "ActiveX component can't create object";
    case errc::NotSupported: return "Object doesn't support this property or method";
    case errc::AutomationError: return "Automation error";
    case errc::EntryPointNotFound: return "Can't find DLL entry point";
    case errc::ActionNotSupported: return "Object doesn't support this action";
    case errc::ArgumentNotOptional: return "Argument not optional";
    case errc::WrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
    default: return "Application-defined or object-defined error";
    }
}

} // namespace pel::com
