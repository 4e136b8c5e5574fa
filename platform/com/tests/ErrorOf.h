#pragma once

#include "platform/com/ComError.h"

#include <functional>

namespace pel::com::test {

// The number of the ComError that `fn` raises, or 0 when it raises none.
inline int errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const ComError& e) {
        return e.number();
    }
    return 0;
}

} // namespace pel::com::test
