#include "platform/com/DispatchObject.h"

#include "platform/core/AsciiText.h"

#include <algorithm>
#include <stdexcept>

namespace pel::com {

std::string foldMemberName(std::string_view name)
{
    return platform::asciiLower(name);
}

DispatchObject::Member& DispatchObject::entry(std::string_view name)
{
    std::shared_ptr<const Member>& slot = members_[foldMemberName(name)];
    auto fresh = slot ? std::make_shared<Member>(*slot) : std::make_shared<Member>();
    if (fresh->name.empty())
        fresh->name = std::string(name);
    Member& m = *fresh;
    slot = std::move(fresh);
    return m;
}

void DispatchObject::addMethod(std::string_view name, Handler handler, int minArgs, int maxArgs)
{
    Member& m = entry(name);
    m.method = std::move(handler);
    m.minArgs = minArgs;
    m.maxArgs = maxArgs;
}

void DispatchObject::addProperty(std::string_view name, Getter get, Setter put)
{
    Member& m = entry(name);
    m.get = std::move(get);
    m.put = std::move(put);
}

void DispatchObject::addEvent(std::string_view name)
{
    events_.push_back(foldMemberName(name));
}

bool DispatchObject::hasMember(std::string_view name) const
{
    return members_.count(foldMemberName(name)) != 0;
}

Variant DispatchObject::invoke(std::string_view name, CallKind kind, CallArgs& args)
{
    auto it = members_.find(foldMemberName(name));
    if (it == members_.end())
        throw ComError(errc::NotSupported, {}, std::string(name));
    // Keeps the object alive until its member returns (not when no one holds it yet).
    Ref<Dispatch> keepAlive = refCount() > 0 ? Ref<Dispatch>(this) : Ref<Dispatch>();
    // Held, so that a member that changes the table does not pull itself from under its feet.
    const std::shared_ptr<const Member> held = it->second;
    const Member& m = *held;

    if (kind == CallKind::PropertyPut) {
        if (!m.put)
            throw ComError(errc::NotSupported, {}, m.name + " cannot be written");
        if (args.size() != 1)
            throw ComError(errc::WrongArgumentCount, {}, m.name);
        m.put(args[0]);
        return {};
    }
    if (m.method) {
        const int n = static_cast<int>(args.size());
        if (n < m.minArgs || (m.maxArgs != AnyCount && n > m.maxArgs))
            throw ComError(errc::WrongArgumentCount, {}, m.name + " called with " + std::to_string(n) + " argument(s)");
        return m.method(args);
    }
    if (m.get) {
        if (args.size() != 0)
            throw ComError(errc::WrongArgumentCount, {}, m.name);
        return m.get();
    }
    throw ComError(errc::NotSupported, {}, m.name + " cannot be read");
}

int32_t DispatchObject::advise(const Ref<Dispatch>& sink)
{
    if (events_.empty())
        return Dispatch::advise(sink);
    if (!sink)
        throw ComError(errc::InvalidProcedureCall, {}, "no sink object");
    const int32_t cookie = nextCookie_++;
    sinks_.emplace_back(cookie, sink);
    return cookie;
}

void DispatchObject::unadvise(int32_t cookie)
{
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [cookie](const auto& s) { return s.first == cookie; });
    if (it == sinks_.end())
        throw ComError(errc::InvalidProcedureCall, {}, "no connection " + std::to_string(cookie));
    sinks_.erase(it);
}

void DispatchObject::raiseEventWith(std::string_view name, CallArgs& args)
{
    if (std::find(events_.begin(), events_.end(), foldMemberName(name)) == events_.end())
        throw std::logic_error("event not declared: " + std::string(name));
    Ref<Dispatch> keepAlive = refCount() > 0 ? Ref<Dispatch>(this) : Ref<Dispatch>();
    const auto sinks = sinks_;
    for (const auto& [cookie, sink] : sinks) {
        try {
            sink->invoke(name, CallKind::Method, args);
        } catch (const ComError&) {
            // The sink's failure is its own; the other sinks still hear the event.
        }
    }
}

} // namespace pel::com
