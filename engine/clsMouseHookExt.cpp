#include "engine/clsMouseHookExt.h"

#include "platform/input/MouseHook.h"

namespace pel::engine {

clsMouseHookExt::clsMouseHookExt(std::function<void(uint32_t)> callback)
    : callback_(std::move(callback))
{
}

clsMouseHookExt::~clsMouseHookExt()
{
    if (hookState_)
        RemoveHook();
}

void clsMouseHookExt::SetHook()
{
    hook_ = platform::mouseHook().install([this](const platform::MouseHookEvent& e) {
        if (callback_)
            callback_(e.message);
    });
    hookState_ = true;
}

void clsMouseHookExt::RemoveHook()
{
    hook_.reset();
    hookState_ = false;
}

} // namespace pel::engine
