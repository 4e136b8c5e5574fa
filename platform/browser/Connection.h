#pragma once

#include <memory>

namespace pel::platform {

// Whether the machine is connected to the internet.
class Connection {
public:
    virtual ~Connection() = default;
    virtual bool isOnline() const = 0;
};

Connection& connection();
void installConnection(std::unique_ptr<Connection> implementation);

} // namespace pel::platform
