#pragma once

// What a plug-in library includes to serve classes. In one source file of the
// library:
//
//     #include "platform/com/ComServer.h"
//     PEL_COM_SERVER(
//         PEL_COM_CLASS("Siteman.clsSiteMan", clsSiteMan),
//         PEL_COM_CLASS("Siteman.clsOther", clsOther))
//
// Each class derives from Dispatch (usually DispatchObject) and has a default
// constructor. The macro defines the library's entry points, with C names:
//
//   void pelComRegisterServer()    registers every class of the table to this
//                                  library's absolute path (ComError on failure)
//   void pelComUnregisterServer()  removes the registrations that point here
//   pel::com::Dispatch* pelComGetClassObject(const char* progId)
//                                  a new object of the class (identifier
//                                  compared without regard to case), null when
//                                  the library does not serve it; a failing
//                                  constructor raises its ComError
//   int pelComCanUnloadNow()       1 while no object made here is alive
//
// The registration tool (pelregsvr) calls the first two; createObject() the third.

#include "platform/com/Dispatch.h"

#include <atomic>
#include <cstddef>

namespace pel::com {

struct ServedClass {
    const char* progId;
    Dispatch* (*create)();
};

namespace detail {

// An object of a served class that counts itself in its library's live objects.
template <class T, std::atomic<long>* Live>
class CountedObject final : public T {
public:
    CountedObject() { Live->fetch_add(1, std::memory_order_relaxed); }
    ~CountedObject() override { Live->fetch_sub(1, std::memory_order_relaxed); }
};

template <class T, std::atomic<long>* Live>
Dispatch* createServed()
{
    return new CountedObject<T, Live>();
}

// `self`: the address of a function of the library, to find its file.
void registerServedClasses(const ServedClass* classes, size_t count, const void* self);
void unregisterServedClasses(const ServedClass* classes, size_t count, const void* self);
Dispatch* createServedClass(const ServedClass* classes, size_t count, const char* progId);

} // namespace detail
} // namespace pel::com

#define PEL_COM_CLASS(progId, Class)                                                                                   \
    ::pel::com::ServedClass                                                                                            \
    {                                                                                                                  \
        progId, &::pel::com::detail::createServed<Class, &pelComLiveObjects>                                           \
    }

#define PEL_COM_SERVER(...)                                                                                            \
    namespace {                                                                                                        \
    std::atomic<long> pelComLiveObjects{0};                                                                            \
    const ::pel::com::ServedClass pelComServedClasses[] = {__VA_ARGS__};                                               \
    constexpr size_t pelComServedCount = sizeof(pelComServedClasses) / sizeof(pelComServedClasses[0]);                 \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) void pelComRegisterServer()                                      \
    {                                                                                                                  \
        ::pel::com::detail::registerServedClasses(pelComServedClasses, pelComServedCount,                              \
                                                  reinterpret_cast<const void*>(&pelComRegisterServer));               \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) void pelComUnregisterServer()                                    \
    {                                                                                                                  \
        ::pel::com::detail::unregisterServedClasses(pelComServedClasses, pelComServedCount,                            \
                                                    reinterpret_cast<const void*>(&pelComRegisterServer));             \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) ::pel::com::Dispatch* pelComGetClassObject(const char* progId)   \
    {                                                                                                                  \
        return ::pel::com::detail::createServedClass(pelComServedClasses, pelComServedCount, progId);                  \
    }                                                                                                                  \
    extern "C" __attribute__((visibility("default"))) int pelComCanUnloadNow()                                         \
    {                                                                                                                  \
        return pelComLiveObjects.load() == 0 ? 1 : 0;                                                                  \
    }
