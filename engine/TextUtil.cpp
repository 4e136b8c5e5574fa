#include "engine/TextUtil.h"

#include "platform/com/ComError.h"

#include <exception>

namespace pel::engine {

std::string_view trimBlanks(std::string_view s)
{
    return platform::trimmed(s, " ");
}

std::string describeCurrentError()
{
    try {
        throw;
    } catch (const com::ComError& e) {
        return e.description();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

const char* boolText(bool b)
{
    return b ? "True" : "False";
}

} // namespace pel::engine
