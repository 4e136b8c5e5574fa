#include "engine/TextUtil.h"

#include "platform/com/ComError.h"

#include <exception>

namespace pel::engine {

std::string_view trimBlanks(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string asciiUpper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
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
