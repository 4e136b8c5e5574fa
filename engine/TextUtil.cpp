#include "engine/TextUtil.h"

namespace pel::engine {

std::string_view trimBlanks(std::string_view s)
{
    return platform::trimmed(s, " ");
}

const char* boolText(bool b)
{
    return b ? "True" : "False";
}

} // namespace pel::engine
