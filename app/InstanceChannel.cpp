/*
 * Passes a one-line "show" request between two processes over a local stream socket. On the
 * listening side the Qt event loop drives the work: a readable listener leads to acceptClients,
 * which gives each connection its own notifier, and a readable connection leads to readClient,
 * which closes it and then runs the callback. The asking side, requestShow, is static, needs no
 * event loop and blocks in poll for a limited time. Both sides share addressOf and kShowRequest,
 * so they agree on address and text.
 */
#include "app/InstanceChannel.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace pel::app {

namespace {

constexpr char kShowRequest[] = "show\n";

// The address of `socket`; false when the path does not fit.
bool addressOf(const std::filesystem::path& socket, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    // The path must be shorter than sun_path, not equal to it, so that the zero byte left by
    // memset ends it: where sun_path has 108 bytes, 107 is the longest path that fits.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

// Waits up to `timeoutMs` for `events` on `fd`.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    // poll also returns 1 when only an error or a hang-up came; without the test of revents that
    // would pass for readiness. A timeout (0) or an interrupted wait (-1) gives false.
    return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & events);
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent)
{
}

InstanceChannel::~InstanceChannel()
{
    // The notifiers are children of this object and go with it. The socket file stays on disk
    // until the next listen removes it.
    for (const auto& [fd, reader] : clients_)
        ::close(fd);
    if (listener_ >= 0)
        ::close(listener_);
}

bool InstanceChannel::listen(const std::filesystem::path& socket, std::function<void()> onShow)
{
    onShow_ = std::move(onShow);
    sockaddr_un address{};
    if (!addressOf(socket, address))
        return false;
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return false;
    // Only the program's own user may connect: the socket is made without
    // rights for anybody else.
    ::unlink(address.sun_path);
    // bind creates the socket file, so the mask must be in force around it. It applies to the
    // whole process and is therefore put back at once.
    const mode_t mask = ::umask(077);
    const bool bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(mask);
    if (!bound || ::listen(listener_, 4) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    auto* incoming = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(incoming, &QSocketNotifier::activated, this, [this] { acceptClients(); });
    return true;
}

void InstanceChannel::acceptClients()
{
    for (;;) {
        // The listener does not block, so the loop takes every waiting connection and ends when
        // accept4 returns -1. On a blocking socket the last call would hold up the event loop.
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        auto* reader = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        clients_[fd] = reader;
        connect(reader, &QSocketNotifier::activated, this, [this, fd] { readClient(fd); });
    }
}

void InstanceChannel::readClient(int fd)
{
    // One request per connection: what came is read, then the connection ends.
    char request[sizeof kShowRequest] = {};
    const ssize_t got = ::recv(fd, request, sizeof request - 1, 0);
    // A wake-up without data leaves the connection in place for the next activation.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (const auto it = clients_.find(fd); it != clients_.end()) {
        // This runs inside the notifier's own signal, so it may only be deleted later. It is
        // switched off first because the descriptor is closed below and its number can be used
        // again.
        it->second->setEnabled(false);
        it->second->deleteLater();
        clients_.erase(it);
    }
    ::close(fd);
    if (got > 0 && std::strncmp(request, kShowRequest, sizeof kShowRequest - 1) == 0 && onShow_)
        onShow_();
}

bool InstanceChannel::requestShow(const std::filesystem::path& socket, int timeoutMs)
{
    sockaddr_un address{};
    if (!addressOf(socket, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!connected && (errno == EINPROGRESS || errno == EAGAIN)) {
        int error = 0;
        socklen_t length = sizeof error;
        // Writable only means that the connect has ended; SO_ERROR tells whether it succeeded.
        // Both waits get the full timeout, so with 2000 the call can take about 4000 ms.
        connected = waitFor(fd, POLLOUT, timeoutMs) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
                    && error == 0;
    }
    const std::size_t size = sizeof kShowRequest - 1;
    // Without MSG_NOSIGNAL, a peer that has already closed would end this process with SIGPIPE.
    // True means that the request was handed to the socket, not that a window was shown.
    const bool sent = connected && waitFor(fd, POLLOUT, timeoutMs)
                      && ::send(fd, kShowRequest, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
    ::close(fd);
    return sent;
}

} // namespace pel::app
