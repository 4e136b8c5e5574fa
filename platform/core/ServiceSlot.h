#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace pel::platform {

// Holds the implementation of one platform service. Every service has the same
// pair of free functions beside its interface, both served by its slot:
//
//     X& x();                                                   // the one in use
//     std::unique_ptr<X> installX(std::unique_ptr<X> implementation);
//
// Ownership: the slot owns the implementation in use. install() takes ownership of
// the new one and hands the one it replaces back to the caller (null when the
// default had not been created yet); installing null puts the default back, which
// is created from `Default` on first use. A reference from get() stays valid until
// the implementation it refers to is replaced.
template <class Interface, class Default>
class ServiceSlot {
public:
    Interface& get()
    {
        std::lock_guard lock(mutex_);
        if (!impl_)
            impl_ = std::make_unique<Default>();
        return *impl_;
    }

    std::unique_ptr<Interface> install(std::unique_ptr<Interface> implementation)
    {
        std::lock_guard lock(mutex_);
        std::swap(impl_, implementation);
        return implementation;
    }

    // The default implementation; throws when another one was installed.
    // `what` names the service in the error ("the simulated desktop").
    Default& defaultImplementation(const char* what)
    {
        auto* d = dynamic_cast<Default*>(&get());
        if (!d)
            throw std::logic_error(std::string(what) + " is not the one in use");
        return *d;
    }

private:
    std::recursive_mutex mutex_;
    std::unique_ptr<Interface> impl_;
};

// The one slot of the service `Interface` in the process. Only the platform library
// names it (in the service's accessor functions and in its default implementation),
// so that a program and the plug-ins it loads share it.
template <class Interface, class Default>
ServiceSlot<Interface, Default>& serviceSlot()
{
    static ServiceSlot<Interface, Default> slot;
    return slot;
}

} // namespace pel::platform
