#pragma once

#include "platform/core/Result.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace pel::platform::chromium {

// One event of the debugging protocol: its method, parameters and the session
// (attached target) it belongs to; the session is empty for the browser's own.
struct DevToolsEvent {
    QString method;
    QJsonObject params;
    QString sessionId;
};

// The browser's debugging protocol over a pipe: messages are JSON objects, each
// ended by a NUL byte. Everything runs on the GUI thread: arriving messages are
// read when a QSocketNotifier wakes the event loop.
//
// Events are handed to the handler in the order they arrived, one at a time; an
// event that arrives while the handler runs (or while call() waits) waits for
// its turn. call() waits for its own answer, keeping every other message in
// order for later. Once the pipe has closed (the browser ended), calls fail at
// once and the disconnect handler runs one time.
class DevToolsPipe : public QObject {
public:
    using EventHandler = std::function<void(const DevToolsEvent&)>;
    using Reply = std::function<void(const Result<QJsonObject>&)>;

    // Reads and writes the given descriptors, which stay owned by the caller
    // and must outlive the pipe; the read end must be non-blocking.
    DevToolsPipe(int writeFd, int readFd, QObject* parent = nullptr);
    ~DevToolsPipe() override;

    void setEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }
    void setDisconnectHandler(std::function<void()> handler) { disconnectHandler_ = std::move(handler); }

    // Sends a command and waits, up to `timeout`, for its result. An Error with
    // the browser's message when it refuses, with "timed out" when no answer
    // came in time, or when the pipe is closed.
    Result<QJsonObject> call(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {},
                             std::chrono::milliseconds timeout = DefaultTimeout);
    // Sends a command without waiting; `reply` (if any) runs in turn with the
    // events when the answer comes.
    void post(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {}, Reply reply = {});

    bool isConnected() const { return connected_; }

    static constexpr std::chrono::milliseconds DefaultTimeout{15000};

private:
    std::int64_t send(const QString& method, const QJsonObject& params, const QString& sessionId);
    // Reads what the pipe holds now into complete messages; false once the
    // pipe has closed.
    bool readAvailable();
    void takeMessage(const QByteArray& bytes);
    void onReadable();
    void dispatchQueued();
    void scheduleDispatch();
    void lose();

    int writeFd_;
    int readFd_;
    bool connected_ = true;
    bool dispatching_ = false;
    bool dispatchScheduled_ = false;
    bool disconnectReported_ = false;
    std::int64_t nextId_ = 1;
    QByteArray buffer_;
    QPointer<QSocketNotifier> notifier_;
    std::deque<QJsonObject> queue_;
    std::map<std::int64_t, QJsonObject> answers_; // answers to call(), by id
    std::map<std::int64_t, Reply> replies_;       // answers awaited by post()
    std::set<std::int64_t> waiting_;              // ids that call()s wait for
    EventHandler eventHandler_;
    std::function<void()> disconnectHandler_;
};

} // namespace pel::platform::chromium
