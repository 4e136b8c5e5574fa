#pragma once

#include "platform/com/ComError.h"
#include "platform/com/Ref.h"
#include "platform/com/Variant.h"

#include <array>
#include <atomic>
#include <span>
#include <string_view>
#include <type_traits>

namespace pel::com {

// How a member is called: as a method, by reading a property, or by writing one
// (the value to write is then the last argument).
enum class CallKind { Method, PropertyGet, PropertyPut };

// The arguments of one call, in the order the caller wrote them. An argument
// that the caller passed by reference (byRef) is the caller's own variable:
// assigning to it changes the caller's variable. Others are temporaries that
// the callee may change freely. Optional arguments left out at the end are
// simply not there (size() is smaller).
class CallArgs {
public:
    explicit CallArgs(std::span<Variant* const> args)
        : args_(args)
    {
    }

    size_t size() const { return args_.size(); }
    bool has(size_t index) const { return index < args_.size(); }
    // The argument at `index`; ComError 449 (Argument not optional) when it is not there.
    Variant& operator[](size_t index) const;

private:
    std::span<Variant* const> args_;
};

// Marks an argument as passed by reference: the callee may write into it.
struct ByRef {
    Variant& var;
};
inline ByRef byRef(Variant& v)
{
    return ByRef{v};
}

// An object called by member name. Names are compared without regard to case.
// Errors of a call are raised as ComError. Objects are reference counted and
// delete themselves when the last Ref goes: create them with makeRef() only,
// and do not hand out `this` (as a Ref or Variant) from a constructor, where no
// reference holds the object yet.
class Dispatch {
public:
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;
    virtual ~Dispatch();

    // Calls member `name`. Raises ComError 438 when the object has no such member.
    virtual Variant invoke(std::string_view name, CallKind kind, CallArgs& args) = 0;
    // Whether the object answers `name` (in any letter case).
    virtual bool hasMember(std::string_view name) const = 0;

    // Event connections: `sink` is called by event name (as a method, with the
    // event's arguments) whenever this object raises an event. Returns a cookie
    // for unadvise. Raises ComError 445 when the object raises no events.
    // The source holds the sink until unadvise: a holder that is its own sink
    // must unadvise before it lets the source go, or the two keep each other.
    virtual int32_t advise(const Ref<Dispatch>& sink);
    virtual void unadvise(int32_t cookie);

    // Late-bound calls. Arguments are values convertible to Variant, or byRef(v)
    // for a variable that the callee may write into:
    //     Variant url = "HTTP://A/";
    //     obj->call("FillIE", byRef(url), Variant(hwnd));
    template <class... A>
    Variant call(std::string_view name, A&&... args)
    {
        return invokeWith(name, CallKind::Method, std::forward<A>(args)...);
    }
    template <class... A>
    Variant get(std::string_view name, A&&... args)
    {
        return invokeWith(name, CallKind::PropertyGet, std::forward<A>(args)...);
    }
    // The value to write comes last, after any index arguments.
    template <class... A>
    void put(std::string_view name, A&&... argsThenValue)
    {
        static_assert(sizeof...(A) >= 1, "put needs a value");
        invokeWith(name, CallKind::PropertyPut, std::forward<A>(argsThenValue)...);
    }

    void addRef() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept;
    long refCount() const noexcept { return refs_.load(std::memory_order_relaxed); }

protected:
    Dispatch() = default;

private:
    template <class... A>
    Variant invokeWith(std::string_view name, CallKind kind, A&&... args);

    mutable std::atomic<long> refs_{0};
};

namespace detail {

inline Variant* bindArgument(Variant&, const ByRef& ref)
{
    return &ref.var;
}

template <class T>
requires(!std::is_same_v<std::remove_cvref_t<T>, ByRef>) Variant* bindArgument(Variant& slot, T&& value)
{
    slot = Variant(std::forward<T>(value));
    return &slot;
}

// Binds `args` (values or byRef) to an argument list and runs `fn(CallArgs&)`.
template <class Fn, class... A>
decltype(auto) withArguments(Fn&& fn, A&&... args)
{
    std::array<Variant, sizeof...(A)> storage{};
    std::array<Variant*, sizeof...(A)> pointers{};
    size_t i = 0;
    ((pointers[i] = bindArgument(storage[i], std::forward<A>(args)), ++i), ...);
    (void)i;
    (void)storage;
    CallArgs callArgs(std::span<Variant* const>(pointers.data(), pointers.size()));
    return fn(callArgs);
}

} // namespace detail

template <class... A>
Variant Dispatch::invokeWith(std::string_view name, CallKind kind, A&&... args)
{
    return detail::withArguments([&](CallArgs& a) { return invoke(name, kind, a); }, std::forward<A>(args)...);
}

// Late-bound calls on an object variable that may hold no object: they raise
// ComError 91 (Object variable or With block variable not set) in that case.
template <class... A>
Variant callMember(const Ref<Dispatch>& object, std::string_view name, A&&... args)
{
    if (!object)
        throw ComError(errc::ObjectNotSet, {}, std::string(name));
    return object->call(name, std::forward<A>(args)...);
}
template <class... A>
Variant getMember(const Ref<Dispatch>& object, std::string_view name, A&&... args)
{
    if (!object)
        throw ComError(errc::ObjectNotSet, {}, std::string(name));
    return object->get(name, std::forward<A>(args)...);
}
template <class... A>
void putMember(const Ref<Dispatch>& object, std::string_view name, A&&... argsThenValue)
{
    if (!object)
        throw ComError(errc::ObjectNotSet, {}, std::string(name));
    object->put(name, std::forward<A>(argsThenValue)...);
}

} // namespace pel::com
