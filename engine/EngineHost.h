#pragma once

#include "platform/com/DispatchObject.h"

#include <functional>

namespace pel::engine {

// The engine as a host object of the plug-ins: what a plug-in may call back
// late-bound on the object the main window handed to it. It answers
// "GetAliases" (no arguments), which rebuilds the engine's alias list.
//
// A plug-in may keep the object longer than the engine lives: once the engine
// has detached it, its members do nothing.
class EngineHost final : public com::DispatchObject {
public:
    explicit EngineHost(std::function<void()> getAliases);
    void detach() { getAliases_ = nullptr; }

private:
    std::function<void()> getAliases_;
};

} // namespace pel::engine
