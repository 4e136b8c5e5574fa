/*
 * Exchanges NUL-ended JSON messages over two descriptors and sorts what arrives. Bytes go from
 * readAvailable() through takeMessages() to takeMessage(), which puts the answer a call() waits
 * for in answers_ and other messages of use in queue_. dispatchQueued() then runs the handlers and
 * replies from that queue; only a post() on a closed pipe replies directly. call() polls and reads
 * by itself without running a handler, and leaves what else it read to a scheduled dispatch. A
 * lost pipe is reported by the same dispatch, after the queue has emptied.
 */
#include "platform/browser/chromium/DevToolsPipe.h"

#include <QJsonDocument>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace pel::platform::chromium {

namespace {

// An answer with an error member becomes an Error with the browser's message; one with neither
// error nor result gives an empty object.
Result<QJsonObject> answerOf(const QJsonObject& message)
{
    if (message.contains(QStringLiteral("error"))) {
        const QJsonObject error = message.value(QStringLiteral("error")).toObject();
        return Error{"the browser refused: " + error.value(QStringLiteral("message")).toString().toStdString()};
    }
    return message.value(QStringLiteral("result")).toObject();
}

// Quotes and backslashes are not among these, so a scan over them stops at the end of a plain
// string and never runs through an escape.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// The method of an event as the browser writes it, first:
// {"method":"Domain.name",...}; empty when the message does not start so.
std::string_view leadingMethod(QByteArrayView bytes)
{
    constexpr std::string_view start = R"({"method":")";
    const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (!text.starts_with(start))
        return {};
    std::size_t end = start.size();
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    // The closing quote and the character after it must have arrived: for {"method":"Page.lo the
    // answer is empty, so a name cut off by a chunk's end is not taken for a whole one.
    if (end == start.size() || end + 1 >= text.size() || text[end] != '"'
        || (text[end + 1] != ',' && text[end + 1] != '}'))
        return {};
    return text.substr(start.size(), end - start.size());
}

// The session of a message as the browser writes it, last:
// ...,"sessionId":"ID"}; empty when the message does not end so (the
// browser's own messages have none). The final brace closes the message, so
// the member before it is the message's own.
QString trailingSession(QByteArrayView bytes)
{
    constexpr std::string_view key = R"(,"sessionId":")";
    const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (!text.ends_with("\"}"))
        return {};
    // Starts before the closing quote and brace and walks back over the id to where it begins.
    std::size_t start = text.size() - 2;
    while (start > 0 && isNameChar(text[start - 1]))
        --start;
    // The length is tested first, as the subtraction would wrap round when fewer characters than
    // the key come before the id.
    if (start < key.size() || text.substr(start - key.size(), key.size()) != key)
        return {};
    return QString::fromLatin1(text.data() + start, static_cast<qsizetype>(text.size() - 2 - start));
}

} // namespace

DevToolsPipe::DevToolsPipe(int writeFd, int readFd, QObject* parent)
    : QObject(parent)
    , writeFd_(writeFd)
    , readFd_(readFd)
{
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DevToolsPipe::onReadable);
    overdueTimer_ = new QTimer(this);
    overdueTimer_->setInterval(100);
    connect(overdueTimer_, &QTimer::timeout, this, &DevToolsPipe::checkOverdue);
}

DevToolsPipe::~DevToolsPipe() = default;

// Writes the whole message before it returns, and returns its id even when the write failed;
// connected_ tells the difference. Any write error but EINTR ends the connection, EAGAIN included,
// so the write end has to be a blocking one.
std::int64_t DevToolsPipe::send(const QString& method, const QJsonObject& params, const QString& sessionId)
{
    const std::int64_t id = nextId_++;
    QJsonObject message{{QStringLiteral("id"), static_cast<qint64>(id)}, {QStringLiteral("method"), method}};
    if (!params.isEmpty())
        message.insert(QStringLiteral("params"), params);
    if (!sessionId.isEmpty())
        message.insert(QStringLiteral("sessionId"), sessionId);
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append('\0');
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // A browser that has ended leaves a pipe without a reader: the write
    // fails (EPIPE) instead of raising SIGPIPE on the program.
    sigset_t pipeSignal;
    sigset_t old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    bool broken = false;
    while (left > 0 && connected_) {
        const ssize_t written = ::write(writeFd_, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            broken = errno == EPIPE;
            lose();
            break;
        }
        // A pipe may take only a part: when 60 of 100 bytes were written, the next round writes
        // the other 40.
        data += written;
        left -= written;
    }
    // The failed write left a SIGPIPE pending, which would strike once the old mask is back, so it
    // is taken here without waiting. If the caller had the signal blocked already, it stays
    // pending as the caller's own.
    if (broken && !sigismember(&old, SIGPIPE)) {
        const timespec now{0, 0};
        while (::sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {}
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return id;
}

Result<QJsonObject> DevToolsPipe::call(const QString& method, const QJsonObject& params, const QString& sessionId,
                                       std::chrono::milliseconds timeout)
{
    if (!connected_)
        return Error{"the browser is no longer connected"};
    const std::int64_t id = send(method, params, sessionId);
    // Noted before anything is read: takeMessage() keeps an answer for call() only when its id is
    // in here.
    waiting_.insert(id);
    if (silent_.contains(sessionId)) {
        // Not waited for again until it is heard from: what it sent meanwhile
        // may show that it answers.
        readAvailable();
        if (silent_.contains(sessionId) && !answers_.contains(id)) {
            // The command has been sent all the same; its answer, when it comes, matches no id and
            // is dropped.
            waiting_.erase(id);
            if (!queue_.empty())
                scheduleDispatch();
            return Error{"the browser did not answer in time before " + method.toStdString() + " was sent"};
        }
    }
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + timeout;
    Result<QJsonObject> result = Error{"the browser did not answer " + method.toStdString() + " in time"};
    bool answered = false;
    while (true) {
        // Looked for before the connection and the time are tested, so that an answer from the
        // last read counts even if the pipe closed or the time ran out with it.
        if (auto found = answers_.find(id); found != answers_.end()) {
            result = answerOf(found->second);
            answers_.erase(found);
            answered = true;
            break;
        }
        if (!connected_) {
            result = Error{"the browser is no longer connected"};
            // Set for a closed pipe too, so that the session is not also reported as silent.
            answered = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{readFd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        // An interrupted poll() just goes round again with the time that is left; after any other
        // failure the next round finds the pipe closed.
        if (ready < 0 && errno != EINTR) {
            lose();
            continue;
        }
        if (ready > 0)
            readAvailable();
    }
    // An answer that comes later is dropped, but it still ends the session's silence.
    waiting_.erase(id);
    if (!answered) {
        // Heard of in turn with the events, never from inside this call.
        silent_.insert(sessionId);
        queue_.push_back(Queued{Queued::Silence, {}, id, method, sessionId});
    }
    // Messages read while waiting have left the pipe, so the notifier would not fire for them.
    if (!queue_.empty())
        scheduleDispatch();
    return result;
}

void DevToolsPipe::post(const QString& method, const QJsonObject& params, const QString& sessionId, Reply reply,
                        std::chrono::milliseconds answerWithin)
{
    if (!connected_) {
        // Here the reply runs before post() returns, unlike the other cases.
        if (reply)
            reply(Error{"the browser is no longer connected"});
        return;
    }
    const std::int64_t id = send(method, params, sessionId);
    if (!reply)
        return;
    // Kept even if send() has just lost the pipe: the dispatch that reports the loss then gives
    // this reply its Error.
    replies_.emplace(id, Awaited{std::move(reply), method, sessionId, std::chrono::steady_clock::now() + answerWithin});
    if (overdueTimer_ && !overdueTimer_->isActive())
        overdueTimer_->start();
}

// Queues an item for each posted command past its deadline but leaves the entry in replies_: an
// answer already ahead in the queue still reaches its reply, and the overdue item then finds
// nothing.
void DevToolsPipe::checkOverdue()
{
    const auto now = std::chrono::steady_clock::now();
    bool awaiting = false;
    for (auto& [id, awaited] : replies_) {
        if (awaited.deadline == std::chrono::steady_clock::time_point::max())
            continue; // told already
        if (awaited.deadline > now) {
            awaiting = true;
            continue;
        }
        // The maximum marks the entry as queued, so the next tick does not queue it again. The
        // session counts as silent from now on, which makes a call() on it fail early as well.
        awaited.deadline = std::chrono::steady_clock::time_point::max();
        silent_.insert(awaited.sessionId);
        // Its reply runs in turn, with an Error in place of the answer.
        queue_.push_back(Queued{Queued::Overdue, {}, id, awaited.method, awaited.sessionId});
    }
    // Nothing is left to time; the next post() with a reply starts the timer again.
    if (!awaiting && overdueTimer_)
        overdueTimer_->stop();
    if (!queue_.empty())
        scheduleDispatch();
}

bool DevToolsPipe::readAvailable(qsizetype limit)
{
    char chunk[65536];
    // The limit is tested only before a read, so it can be passed by less than one chunk. A
    // negative limit reads until the pipe is empty.
    for (qsizetype read = 0; connected_ && (limit < 0 || read < limit);) {
        const ssize_t got = ::read(readFd_, chunk, sizeof chunk);
        if (got > 0) {
            read += got;
            buffer_.append(chunk, got);
            // This may disconnect over a message that is too long; the loop's condition then ends
            // the reading.
            takeMessages();
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The descriptor does not block, so this only means that the pipe is empty for now.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        lose(); // end of file or a read error: the browser has gone
    }
    return connected_;
}

void DevToolsPipe::takeMessages()
{
    qsizetype start = 0;
    while (start < buffer_.size()) {
        if (skipped_.active) {
            start = skipUnhandled(start);
            continue;
        }
        // Bytes already searched are not searched again, so a long message arriving in many chunks
        // is gone through once instead of from its start at each chunk.
        const qsizetype end = buffer_.indexOf('\0', std::max(start, scanned_));
        if (end >= 0) {
            takeMessage(QByteArrayView(buffer_).sliced(start, end - start));
            start = end + 1;
            continue;
        }
        // A message that is still arriving: an event that is not handled is
        // not kept while the rest of it comes.
        const std::string_view method = leadingMethod(QByteArrayView(buffer_).sliced(start));
        if (method.empty() || handles(method))
            break;
        // `start` stays where it is, so the next round hands the part that has already arrived to
        // skipUnhandled().
        skipped_ = Skipped{true, {}};
    }
    // Cut once, after the loop: takeMessage() works on views into the buffer. What remains is the
    // unfinished message, known to hold no NUL.
    buffer_.remove(0, start);
    scanned_ = buffer_.size();
    if (buffer_.size() > MaxMessageBytes)
        disconnectWith("the browser sent a message longer than " + std::to_string(MaxMessageBytes >> 20)
                       + " MB; it is disconnected");
}

qsizetype DevToolsPipe::skipUnhandled(qsizetype start)
{
    const qsizetype end = buffer_.indexOf('\0', start);
    const qsizetype stop = end < 0 ? buffer_.size() : end;
    // At most the last 128 bytes of this piece are copied, then joined to the tail and trimmed:
    // pieces of 100 and 50 bytes make 150, and the first 22 go. The session is found even when it
    // is split between two reads.
    const qsizetype from = std::max(start, stop - Skipped::TailBytes);
    skipped_.tail.append(buffer_.constData() + from, stop - from);
    if (skipped_.tail.size() > Skipped::TailBytes)
        skipped_.tail.remove(0, skipped_.tail.size() - Skipped::TailBytes);
    if (end < 0)
        return stop;
    if (const QString session = trailingSession(skipped_.tail); !session.isEmpty())
        heardFrom(session);
    skipped_ = Skipped{};
    return end + 1;
}

bool DevToolsPipe::handles(std::string_view method) const
{
    return handledEvents_.empty() || handledEvents_.contains(method);
}

void DevToolsPipe::takeMessage(QByteArrayView bytes)
{
    // The cheap way out for an event nobody handles: only its two ends are looked at, and the JSON
    // is not parsed.
    if (const std::string_view method = leadingMethod(bytes); !method.empty() && !handles(method)) {
        if (const QString session = trailingSession(bytes); !session.isEmpty())
            heardFrom(session);
        return;
    }
    QJsonParseError error{};
    // Parsed in place: the buffer stays as it is until the message is taken.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return; // not a message of the protocol: nothing to act on
    QJsonObject message = doc.object();
    // Done before the message is sorted, so that even an answer that comes too late ends the
    // silence. A message without a session counts for the browser's own, the empty one.
    heardFrom(message.value(QStringLiteral("sessionId")).toString());
    const QJsonValue id = message.value(QStringLiteral("id"));
    if (!id.isUndefined()) {
        // An id that is not an integer reads as 0, which belongs to no command, since ids start at
        // 1.
        const std::int64_t n = id.toInteger();
        if (waiting_.contains(n)) {
            answers_.emplace(n, std::move(message));
            return;
        }
        if (!replies_.contains(n))
            return; // the answer to a call that gave up waiting
    } else if (!handles(message.value(QStringLiteral("method")).toString().toStdString())) {
        // Catches the unhandled events whose method does not come first, which the test on the raw
        // bytes lets through.
        return;
    }
    queue_.push_back(Queued{Queued::Message, std::move(message), 0, {}, {}});
}

void DevToolsPipe::heardFrom(const QString& sessionId)
{
    if (!silent_.empty())
        silent_.erase(sessionId);
}

void DevToolsPipe::onReadable()
{
    // What is left is read when the event loop comes back: the notifier
    // fires again while the pipe holds anything.
    readAvailable(ReadSlice);
    dispatchQueued();
}

void DevToolsPipe::scheduleDispatch()
{
    // One pending timer is enough, however many callers ask for it.
    if (dispatchScheduled_)
        return;
    dispatchScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that a dispatch that runs out of time can schedule the next one.
        dispatchScheduled_ = false;
        dispatchQueued();
    });
}

void DevToolsPipe::dispatchQueued()
{
    if (dispatching_)
        return; // the running dispatch takes the new messages in turn
    dispatching_ = true;
    const auto sliceEnd = std::chrono::steady_clock::now() + DispatchSlice;
    while (!queue_.empty()) {
        if (std::chrono::steady_clock::now() >= sliceEnd) {
            // The rest waits for the event loop's next turn; nothing more is
            // read meanwhile, so that a browser that floods the pipe is held
            // back instead of filling the queue.
            dispatching_ = false;
            if (notifier_)
                notifier_->setEnabled(false);
            scheduleDispatch();
            return;
        }
        // Taken off before any handler runs, because a handler may use call() or post() and so add
        // to the queue.
        Queued item = std::move(queue_.front());
        queue_.pop_front();
        if (item.kind == Queued::Silence) {
            if (silenceHandler_)
                silenceHandler_(item.sessionId, item.method, false);
            continue;
        }
        const QJsonObject& message = item.message;
        const QJsonValue id = message.value(QStringLiteral("id"));
        if (item.kind == Queued::Overdue || !id.isUndefined()) {
            auto found = replies_.find(item.kind == Queued::Overdue ? item.id : id.toInteger());
            if (found == replies_.end())
                continue; // answered already, or overdue and told
            // Moved out and erased before it runs: the reply may post() again and change the map,
            // and it must not run twice.
            Awaited awaited = std::move(found->second);
            replies_.erase(found);
            if (item.kind == Queued::Message) {
                awaited.reply(answerOf(message));
                continue;
            }
            awaited.reply(Error{"the browser did not answer " + awaited.method.toStdString() + " in time"});
            if (silenceHandler_)
                silenceHandler_(awaited.sessionId, awaited.method, true);
            continue;
        }
        if (eventHandler_)
            eventHandler_(DevToolsEvent{message.value(QStringLiteral("method")).toString(),
                                        message.value(QStringLiteral("params")).toObject(),
                                        message.value(QStringLiteral("sessionId")).toString()});
    }
    dispatching_ = false;
    // Reading goes on only once the queue is empty, after a slice that ran out had stopped it.
    if (notifier_ && connected_)
        notifier_->setEnabled(true);
    // Reached only with an empty queue, so what arrived before the pipe closed is handed out
    // before the loss is reported. The flag is set first, so that a dispatch started by one of
    // these replies does not report it again.
    if (!connected_ && !disconnectReported_) {
        disconnectReported_ = true;
        // The map is emptied before the replies run; a post() from one of them finds the pipe
        // closed and is answered directly.
        auto replies = std::exchange(replies_, {});
        for (auto& [n, awaited] : replies)
            awaited.reply(Error{"the browser is no longer connected"});
        if (disconnectHandler_)
            disconnectHandler_();
    }
}

void DevToolsPipe::disconnectWith(std::string failure)
{
    if (!connected_)
        return;
    // Set before lose(), so the reason can be read by the time the disconnect handler runs. The
    // unfinished bytes are thrown away, but messages already queued are still handed out.
    failure_ = std::move(failure);
    buffer_.clear();
    scanned_ = 0;
    skipped_ = Skipped{};
    lose();
}

// Only marks the loss and schedules its report, so it can be called in the middle of a send or a
// read without a handler running there. The descriptors stay open, as they belong to the caller.
void DevToolsPipe::lose()
{
    if (!connected_)
        return;
    connected_ = false;
    if (notifier_)
        notifier_->setEnabled(false);
    if (overdueTimer_)
        overdueTimer_->stop();
    scheduleDispatch();
}

} // namespace pel::platform::chromium
