#include "platform/browser/Connection.h"

#include "platform/browser/sim/SimWeb.h"
#include "platform/core/ServiceSlot.h"

namespace pel::platform {

Connection& connection()
{
    return serviceSlot<Connection, sim::SimConnection>().get();
}

std::unique_ptr<Connection> installConnection(std::unique_ptr<Connection> implementation)
{
    return serviceSlot<Connection, sim::SimConnection>().install(std::move(implementation));
}

} // namespace pel::platform
