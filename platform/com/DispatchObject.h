#pragma once

#include "platform/com/Dispatch.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pel::com {

// A base for C++ classes that expose members by name. The class fills its
// member table in its constructor:
//
//     class clsThing : public pel::com::DispatchObject {
//     public:
//         clsThing() {
//             addMethod("FillIE", [this](CallArgs& a) { return fillIE(a[0], a[1]); }, 2, 2);
//             addProperty("DumpInfo", [this] { return Variant(dumpInfo_); });
//             addEvent("SiteinfoUpdated");
//         }
//     };
//
// A method answers calls and property reads of its name (a late-bound reader
// cannot tell the two apart); a property answers reads, and writes when it has
// a setter. Anything else raises ComError 438. A call with fewer or more
// arguments than a method takes raises 450.
//
// While one of its members runs the object keeps itself alive, so a member
// may drop the last outside reference to its own object.
class DispatchObject : public Dispatch {
public:
    Variant invoke(std::string_view name, CallKind kind, CallArgs& args) override;
    bool hasMember(std::string_view name) const override;
    int32_t advise(const Ref<Dispatch>& sink) override;
    void unadvise(int32_t cookie) override;

protected:
    using Handler = std::function<Variant(CallArgs&)>;
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant&)>;
    static constexpr int AnyCount = -1;

    DispatchObject() = default;

    void addMethod(std::string_view name, Handler handler, int minArgs = 0, int maxArgs = AnyCount);
    template <class T>
    void addMethod(std::string_view name, Variant (T::*fn)(CallArgs&), int minArgs = 0, int maxArgs = AnyCount)
    {
        T* self = static_cast<T*>(this);
        addMethod(
            name, [self, fn](CallArgs& a) { return (self->*fn)(a); }, minArgs, maxArgs);
    }
    void addProperty(std::string_view name, Getter get, Setter put = {});
    // Declares an event that this object raises; once one is declared, holders
    // can connect sinks with advise().
    void addEvent(std::string_view name);

    // Calls every connected sink's member `name` with the arguments (values or
    // byRef, as with call()). A sink may write into by-reference arguments; the
    // next sink and the raiser see what it wrote. A sink without that member, or
    // one whose handler fails, does not stop the others: sink errors are not the
    // raiser's. Sinks connected or disconnected meanwhile take effect at the next event.
    template <class... A>
    void raiseEvent(std::string_view name, A&&... args)
    {
        detail::withArguments(
            [&](CallArgs& a) {
                raiseEventWith(name, a);
                return 0;
            },
            std::forward<A>(args)...);
    }
    size_t sinkCount() const { return sinks_.size(); }

private:
    struct Member {
        std::string name;
        Handler method;
        int minArgs = 0;
        int maxArgs = AnyCount;
        Getter get;
        Setter put;
    };
    void raiseEventWith(std::string_view name, CallArgs& args);
    // A fresh copy of the member's entry (a running member keeps the one it started with).
    Member& entry(std::string_view name);

    std::unordered_map<std::string, std::shared_ptr<const Member>> members_;
    std::vector<std::string> events_;
    std::vector<std::pair<int32_t, Ref<Dispatch>>> sinks_;
    int32_t nextCookie_ = 1;
};

// Member names are compared in ASCII lower case.
std::string foldMemberName(std::string_view name);

} // namespace pel::com
