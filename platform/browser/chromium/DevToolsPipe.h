#pragma once

#include "platform/core/Result.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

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
// its turn. The work of one turn of the event loop is bounded (ReadSlice,
// DispatchSlice): a browser that floods the pipe never holds the program. call() waits for its own answer, keeping every other message in
// order for later. Once the pipe has closed (the browser ended), calls fail at
// once and the disconnect handler runs one time.
//
// Nothing waits long: call() gives up after a short limit, and a posted
// command whose answer does not come within its limit has its reply run with
// an Error. Either way the silence handler hears of it. A session that let a
// call() give up is taken as silent: further call()s on it fail at once until
// any message of that session arrives again.
//
// One message may be at most MaxMessageBytes long: a browser that sends a
// longer one is disconnected, and failure() says why. (An event that is not
// handled is not kept, whatever its length: see setHandledEvents().)
class DevToolsPipe : public QObject {
public:
    using EventHandler = std::function<void(const DevToolsEvent&)>;
    using Reply = std::function<void(const Result<QJsonObject>&)>;

    // Reads and writes the given descriptors, which stay owned by the caller
    // and must outlive the pipe; the read end must be non-blocking.
    DevToolsPipe(int writeFd, int readFd, QObject* parent = nullptr);
    ~DevToolsPipe() override;

    void setEventHandler(EventHandler handler) { eventHandler_ = std::move(handler); }
    // The methods of the events that the handler acts on. Once set (not
    // empty), an event of any other method is dropped as it is read; where
    // the message starts with its method (as the browser writes events) it is
    // neither parsed nor kept while the rest of it arrives: what a page sends
    // in bulk to its console costs the reading alone. A dropped event of a
    // page's session still counts as heard from it. Answers are never dropped.
    void setHandledEvents(std::set<std::string, std::less<>> methods) { handledEvents_ = std::move(methods); }
    void setDisconnectHandler(std::function<void()> handler) { disconnectHandler_ = std::move(handler); }
    // Runs when a command got no answer in time: its session (empty for the
    // browser's own), its method, and whether it was posted (its long limit
    // passed) or a call() that gave up after its short one.
    using SilenceHandler = std::function<void(const QString& sessionId, const QString& method, bool posted)>;
    void setSilenceHandler(SilenceHandler handler) { silenceHandler_ = std::move(handler); }

    // Sends a command and waits, up to `timeout`, for its result. An Error with
    // the browser's message when it refuses, with "in time" when no answer
    // came in time or the session is silent, or when the pipe is closed.
    Result<QJsonObject> call(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {},
                             std::chrono::milliseconds timeout = DefaultTimeout);
    // Sends a command without waiting; `reply` (if any) runs in turn with the
    // events when the answer comes, or with an Error ("in time") once
    // `answerWithin` has passed without it.
    void post(const QString& method, const QJsonObject& params = {}, const QString& sessionId = {}, Reply reply = {},
              std::chrono::milliseconds answerWithin = ReplyLimit);

    bool isConnected() const { return connected_; }
    // Stops reading and writing now, for `why` (failure() from then on); the
    // disconnect handler runs in turn.
    void disconnect(std::string why) { disconnectWith(std::move(why)); }
    // Why the pipe was disconnected by this side; empty when it was not.
    const std::string& failure() const { return failure_; }
    // Whether a call() on `sessionId` gave up and nothing of it came since.
    bool isSilent(const QString& sessionId) const { return silent_.contains(sessionId); }

    // What the GUI thread may wait for one answer.
    static constexpr std::chrono::milliseconds DefaultTimeout{250};
    // How long a posted command's answer may take: generous, as a browser on
    // a loaded machine may take seconds to make a window or start a page's
    // process, and one that passes it is dropped.
    static constexpr std::chrono::milliseconds ReplyLimit{30000};
    static constexpr qsizetype MaxMessageBytes = qsizetype(64) << 20;
    // The work done at one turn of the event loop: what is read when the
    // pipe wakes it, and how long messages are handed to the handlers before
    // the rest waits for the next turn.
    static constexpr qsizetype ReadSlice = qsizetype(1) << 20;
    static constexpr std::chrono::milliseconds DispatchSlice{20};

private:
    std::int64_t send(const QString& method, const QJsonObject& params, const QString& sessionId);
    // Reads what the pipe holds now (up to about `limit` bytes when it is not
    // negative) into complete messages; false once the pipe has closed.
    bool readAvailable(qsizetype limit = -1);
    // Takes the complete messages out of the buffer, and the bytes of an
    // event that is not handled as they come.
    void takeMessages();
    // Drops the bytes of a skipped event from `start` up to its end, or up to
    // the end of the buffer; where the rest of the buffer begins.
    qsizetype skipUnhandled(qsizetype start);
    void takeMessage(QByteArrayView bytes);
    bool handles(std::string_view method) const;
    void onReadable();
    void dispatchQueued();
    void scheduleDispatch();
    void lose();
    void disconnectWith(std::string failure);
    void checkOverdue();
    void heardFrom(const QString& sessionId);

    int writeFd_;
    int readFd_;
    bool connected_ = true;
    bool dispatching_ = false;
    bool dispatchScheduled_ = false;
    bool disconnectReported_ = false;
    std::int64_t nextId_ = 1;
    QByteArray buffer_;
    qsizetype scanned_ = 0; // bytes of buffer_ known to hold no NUL
    // An event that is not handled, being read: its bytes are not kept but
    // for the last few, which name its session.
    struct Skipped {
        static constexpr qsizetype TailBytes = 128;
        bool active = false;
        QByteArray tail;
    };
    Skipped skipped_;
    std::string failure_;
    QPointer<QSocketNotifier> notifier_;
    QPointer<QTimer> overdueTimer_;
    // What waits for its turn: a message of the browser, a call() that gave
    // up (for the silence handler), or a posted command that is overdue.
    struct Queued {
        enum Kind { Message, Silence, Overdue } kind;
        QJsonObject message;
        std::int64_t id;
        QString method;
        QString sessionId;
    };
    std::deque<Queued> queue_;
    std::map<std::int64_t, QJsonObject> answers_; // answers to call(), by id
    struct Awaited {
        Reply reply;
        QString method;
        QString sessionId;
        std::chrono::steady_clock::time_point deadline;
    };
    std::map<std::int64_t, Awaited> replies_; // answers awaited by post()
    std::set<std::int64_t> waiting_;          // ids that call()s wait for
    std::set<QString> silent_;                // sessions that let a call() give up
    EventHandler eventHandler_;
    std::function<void()> disconnectHandler_;
    SilenceHandler silenceHandler_;
    std::set<std::string, std::less<>> handledEvents_; // empty: all
};

} // namespace pel::platform::chromium
