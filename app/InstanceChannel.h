#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <map>

class QSocketNotifier;

namespace pel::app {

// How a second start reaches the running program: the running one listens on
// a Unix socket next to its instance lock (only its own user may connect) and
// shows its main window when asked; the second start asks and ends.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Listens on `socket`; `onShow` runs for every request. A stale socket
    // file left by an earlier run is replaced (the caller holds the lock).
    bool listen(const std::filesystem::path& socket, std::function<void()> onShow);

    // Asks the program listening on `socket` to show its main window; false
    // when nobody listens.
    static bool requestShow(const std::filesystem::path& socket, int timeoutMs = 2000);

private:
    void acceptClients();
    void readClient(int fd);

    int listener_ = -1;
    std::map<int, QSocketNotifier*> clients_; // connections not yet read
    std::function<void()> onShow_;
};

} // namespace pel::app
