#include "platform/services/sim/RegistryServiceControl.h"

#include "platform/core/AsciiText.h"

#include "platform/registry/Registry.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace pel::platform::sim {

namespace {

constexpr const char* kStateValue = RegistryServiceControl::StateValue;
constexpr const char* kPendingValue = RegistryServiceControl::PendingValue;

bool validName(const std::string& name)
{
    return !name.empty() && name.size() <= 256 && name.find_first_of("\\/") == std::string::npos;
}

std::string serviceKey(const std::string& name)
{
    return "SYSTEM\\CurrentControlSet\\Services\\" + name;
}

bool isThisMachine(std::string machine)
{
    if (machine.starts_with("\\\\"))
        machine.erase(0, 2);
    if (machine.empty() || machine == "." || asciiEqualNoCase(machine, "localhost"))
        return true;
    char host[256] = {};
    return gethostname(host, sizeof host - 1) == 0 && asciiEqualNoCase(machine, host);
}

std::optional<std::uint32_t> readNumber(const std::string& key, const char* name)
{
    RegValue v;
    if (registry().queryValue(HKEY_LOCAL_MACHINE, key, name, v) != RegResult::Ok || v.type != RegType::DWord)
        return std::nullopt;
    return v.number();
}

bool writeNumber(const std::string& key, const char* name, std::uint32_t n)
{
    return registry().setValue(HKEY_LOCAL_MACHINE, key, name, RegValue::dword(n)) == RegResult::Ok;
}

ServiceResult openService(const std::string& machine, const std::string& service)
{
    if (!isThisMachine(machine))
        return ServiceResult::MachineUnavailable;
    if (!validName(service))
        return ServiceResult::InvalidName;
    return registry().openKey(HKEY_LOCAL_MACHINE, serviceKey(service)) == RegResult::Ok
               ? ServiceResult::Ok
               : ServiceResult::ServiceDoesNotExist;
}

struct Transition {
    ServiceState pending;
    ServiceState settled;
};

// What a request does in a state: a transition, nothing (Ok), or a refusal.
ServiceResult plan(std::uint32_t state, std::optional<ServiceControlCode> code, std::optional<Transition>& out)
{
    const auto s = static_cast<ServiceState>(state);
    if (!code) // start
        return s == ServiceState::Stopped
                   ? (out = Transition{ServiceState::StartPending, ServiceState::Running}, ServiceResult::Ok)
                   : ServiceResult::AlreadyRunning;
    if (s == ServiceState::Stopped)
        return ServiceResult::NotActive;
    switch (*code) {
    case ServiceControlCode::Stop:
        if (s == ServiceState::Running || s == ServiceState::Paused)
            out = Transition{ServiceState::StopPending, ServiceState::Stopped};
        break;
    case ServiceControlCode::Pause:
        if (s == ServiceState::Running)
            out = Transition{ServiceState::PausePending, ServiceState::Paused};
        else if (s == ServiceState::Paused)
            return ServiceResult::Ok;
        break;
    case ServiceControlCode::Continue:
        if (s == ServiceState::Paused)
            out = Transition{ServiceState::ContinuePending, ServiceState::Running};
        else if (s == ServiceState::Running)
            return ServiceResult::Ok;
        break;
    }
    return out ? ServiceResult::Ok : ServiceResult::CannotAcceptControl;
}

// Opens the service and reads its state, then runs `act` with the service's
// key and state, all as one change of the store. `act` sets the result; the
// change is kept when it returns Ok.
ServiceResult withService(const std::string& machine, const std::string& service,
                          const std::function<RegResult(const std::string&, std::uint32_t, ServiceResult&)>& act)
{
    ServiceResult result = ServiceResult::Ok;
    registry().transact([&] {
        result = openService(machine, service);
        if (result != ServiceResult::Ok)
            return RegResult::NotFound;
        const std::string key = serviceKey(service);
        const auto state = readNumber(key, kStateValue);
        if (!state) {
            result = ServiceResult::QueryFailed;
            return RegResult::NotFound;
        }
        return act(key, *state, result);
    });
    return result;
}

// Start (no code) or a control.
ServiceResult request(const std::string& machine, const std::string& service, std::optional<ServiceControlCode> code)
{
    return withService(machine, service, [&](const std::string& key, std::uint32_t state, ServiceResult& result) {
        std::optional<Transition> t;
        result = plan(state, code, t);
        if (result != ServiceResult::Ok || !t)
            return RegResult::NotFound;
        if (!writeNumber(key, kStateValue, static_cast<std::uint32_t>(t->pending))
            || !writeNumber(key, kPendingValue, static_cast<std::uint32_t>(t->settled))) {
            result = ServiceResult::QueryFailed;
            return RegResult::StoreError;
        }
        return RegResult::Ok;
    });
}

} // namespace

ServiceResult RegistryServiceControl::open(const std::string& machine, const std::string& service)
{
    return openService(machine, service);
}

ServiceResult RegistryServiceControl::queryState(const std::string& machine, const std::string& service,
                                                 std::uint32_t& state)
{
    return withService(machine, service, [&](const std::string& key, std::uint32_t current, ServiceResult&) {
        state = current;
        // The pending state is seen once; it has settled by the next query.
        RegistryServiceControl::settle(key);
        return RegResult::Ok;
    });
}

ServiceResult RegistryServiceControl::start(const std::string& machine, const std::string& service)
{
    return request(machine, service, std::nullopt);
}

ServiceResult RegistryServiceControl::control(const std::string& machine, const std::string& service,
                                              ServiceControlCode code)
{
    return request(machine, service, code);
}

std::optional<std::string> RegistryServiceControl::keyOf(const std::string& name)
{
    if (!validName(name))
        return std::nullopt;
    return serviceKey(name);
}

RegResult RegistryServiceControl::settle(const std::string& key)
{
    const auto settled = readNumber(key, kPendingValue);
    if (!settled)
        return RegResult::Ok;
    if (!writeNumber(key, kStateValue, *settled))
        return RegResult::StoreError;
    return registry().deleteValue(HKEY_LOCAL_MACHINE, key, kPendingValue);
}

} // namespace pel::platform::sim
