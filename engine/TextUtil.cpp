/*
 * Maps a bool to one of two string literals, so callers have nothing to free.
 */
#include "engine/TextUtil.h"

namespace pel::engine {

const char* boolText(bool b)
{
    return b ? "True" : "False";
}

} // namespace pel::engine
