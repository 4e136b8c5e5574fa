#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace pel::platform {

// Holds the implementation of one platform service: created on first use from
// `Default`, replaceable at start (a real backend) or by tests.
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

    // Installs `implementation`; null puts the default back on next use.
    void install(std::unique_ptr<Interface> implementation)
    {
        std::lock_guard lock(mutex_);
        impl_ = std::move(implementation);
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

} // namespace pel::platform
