#include "platform/testdriver/ServiceDriver.h"

#include "platform/registry/Registry.h"
#include "platform/services/sim/RegistryServiceControl.h"

namespace pel::platform {
namespace {

using sim::RegistryServiceControl;

// The key of an existing service, or nothing.
std::optional<std::string> existingKey(const std::string& name)
{
    auto key = RegistryServiceControl::keyOf(name);
    if (key && registry().openKey(HKEY_LOCAL_MACHINE, *key) != RegResult::Ok)
        key.reset();
    return key;
}

} // namespace

bool createService(const std::string& name, ServiceState state, const std::string& displayName)
{
    const auto key = RegistryServiceControl::keyOf(name);
    if (!key)
        return false;
    return registry().transact([&] {
        if (RegResult r = registry().createKey(HKEY_LOCAL_MACHINE, *key); r != RegResult::Ok)
            return r;
        registry().deleteValue(HKEY_LOCAL_MACHINE, *key, RegistryServiceControl::PendingValue);
        if (RegResult r = registry().setValue(HKEY_LOCAL_MACHINE, *key, "DisplayName",
                                              RegValue::string(displayName.empty() ? name : displayName));
            r != RegResult::Ok)
            return r;
        return registry().setValue(HKEY_LOCAL_MACHINE, *key, RegistryServiceControl::StateValue,
                                   RegValue::dword(static_cast<std::uint32_t>(state)));
    }) == RegResult::Ok;
}

bool setServiceState(const std::string& name, std::uint32_t state)
{
    const auto key = existingKey(name);
    if (!key)
        return false;
    return registry().transact([&] {
        registry().deleteValue(HKEY_LOCAL_MACHINE, *key, RegistryServiceControl::PendingValue);
        return registry().setValue(HKEY_LOCAL_MACHINE, *key, RegistryServiceControl::StateValue,
                                   RegValue::dword(state));
    }) == RegResult::Ok;
}

bool settleService(const std::string& name)
{
    const auto key = existingKey(name);
    if (!key)
        return false;
    return registry().transact([&] { return RegistryServiceControl::settle(*key); }) == RegResult::Ok;
}

bool deleteService(const std::string& name)
{
    const auto key = RegistryServiceControl::keyOf(name);
    return key && registry().deleteTree(HKEY_LOCAL_MACHINE, *key) == RegResult::Ok;
}

} // namespace pel::platform
