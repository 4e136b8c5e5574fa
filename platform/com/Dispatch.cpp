#include "platform/com/Dispatch.h"

namespace pel::com {

void intrusiveAddRef(const Dispatch* object) noexcept
{
    object->addRef();
}

void intrusiveRelease(const Dispatch* object) noexcept
{
    object->release();
}

Variant& CallArgs::operator[](size_t index) const
{
    if (index >= args_.size())
        throw ComError(errc::ArgumentNotOptional, {}, "argument " + std::to_string(index + 1));
    return *args_[index];
}

Dispatch::~Dispatch() = default;

void Dispatch::release() const noexcept
{
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t Dispatch::advise(const Ref<Dispatch>&)
{
    throw ComError(errc::ActionNotSupported, {}, "the object raises no events");
}

void Dispatch::unadvise(int32_t)
{
    throw ComError(errc::ActionNotSupported, {}, "the object raises no events");
}

} // namespace pel::com
