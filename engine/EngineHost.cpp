#include "engine/EngineHost.h"

namespace pel::engine {

EngineHost::EngineHost(std::function<void()> getAliases)
    : getAliases_(std::move(getAliases))
{
    addMethod(
        "GetAliases",
        [this](com::CallArgs&) {
            if (getAliases_)
                getAliases_();
            return com::Variant();
        },
        0, 0);
}

} // namespace pel::engine
