#pragma once

#include <memory>

namespace pel::platform {

// Whether the machine is connected to the internet.
class Connection {
public:
    virtual ~Connection() = default;
    virtual bool isOnline() const = 0;
};

// The connection in use (the simulated one by default) and its installer (see
// ServiceSlot.h for ownership).
Connection& connection();
std::unique_ptr<Connection> installConnection(std::unique_ptr<Connection> implementation);

} // namespace pel::platform
