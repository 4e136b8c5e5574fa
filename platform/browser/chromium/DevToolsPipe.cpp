#include "platform/browser/chromium/DevToolsPipe.h"

#include <QJsonDocument>
#include <QTimer>

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace pel::platform::chromium {

namespace {

Result<QJsonObject> answerOf(const QJsonObject& message)
{
    if (message.contains(QStringLiteral("error"))) {
        const QJsonObject error = message.value(QStringLiteral("error")).toObject();
        return Error{"the browser refused: " + error.value(QStringLiteral("message")).toString().toStdString()};
    }
    return message.value(QStringLiteral("result")).toObject();
}

} // namespace

DevToolsPipe::DevToolsPipe(int writeFd, int readFd, QObject* parent)
    : QObject(parent)
    , writeFd_(writeFd)
    , readFd_(readFd)
{
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &DevToolsPipe::onReadable);
}

DevToolsPipe::~DevToolsPipe() = default;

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
    while (left > 0 && connected_) {
        const ssize_t written = ::write(writeFd_, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            lose();
            break;
        }
        data += written;
        left -= written;
    }
    return id;
}

Result<QJsonObject> DevToolsPipe::call(const QString& method, const QJsonObject& params, const QString& sessionId,
                                       std::chrono::milliseconds timeout)
{
    if (!connected_)
        return Error{"the browser is no longer connected"};
    const std::int64_t id = send(method, params, sessionId);
    waiting_.insert(id);
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + timeout;
    Result<QJsonObject> result = Error{"the browser did not answer " + method.toStdString() + " in time"};
    while (true) {
        if (auto found = answers_.find(id); found != answers_.end()) {
            result = answerOf(found->second);
            answers_.erase(found);
            break;
        }
        if (!connected_) {
            result = Error{"the browser is no longer connected"};
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{readFd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            lose();
            continue;
        }
        if (ready > 0)
            readAvailable();
    }
    waiting_.erase(id);
    if (!queue_.empty())
        scheduleDispatch();
    return result;
}

void DevToolsPipe::post(const QString& method, const QJsonObject& params, const QString& sessionId, Reply reply)
{
    if (!connected_) {
        if (reply)
            reply(Error{"the browser is no longer connected"});
        return;
    }
    const std::int64_t id = send(method, params, sessionId);
    if (reply)
        replies_.emplace(id, std::move(reply));
}

bool DevToolsPipe::readAvailable()
{
    char chunk[65536];
    while (connected_) {
        const ssize_t got = ::read(readFd_, chunk, sizeof chunk);
        if (got > 0) {
            buffer_.append(chunk, got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        lose(); // end of file or a read error: the browser has gone
    }
    qsizetype start = 0;
    for (qsizetype end = buffer_.indexOf('\0'); end >= 0; end = buffer_.indexOf('\0', start)) {
        takeMessage(buffer_.mid(start, end - start));
        start = end + 1;
    }
    buffer_.remove(0, start);
    return connected_;
}

void DevToolsPipe::takeMessage(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return; // not a message of the protocol: nothing to act on
    QJsonObject message = doc.object();
    const QJsonValue id = message.value(QStringLiteral("id"));
    if (!id.isUndefined()) {
        const std::int64_t n = id.toInteger();
        if (waiting_.contains(n)) {
            answers_.emplace(n, std::move(message));
            return;
        }
        if (!replies_.contains(n))
            return; // the answer to a call that gave up waiting
    }
    queue_.push_back(std::move(message));
}

void DevToolsPipe::onReadable()
{
    readAvailable();
    dispatchQueued();
}

void DevToolsPipe::scheduleDispatch()
{
    if (dispatchScheduled_)
        return;
    dispatchScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        dispatchScheduled_ = false;
        dispatchQueued();
    });
}

void DevToolsPipe::dispatchQueued()
{
    if (dispatching_)
        return; // the running dispatch takes the new messages in turn
    dispatching_ = true;
    while (!queue_.empty()) {
        const QJsonObject message = std::move(queue_.front());
        queue_.pop_front();
        const QJsonValue id = message.value(QStringLiteral("id"));
        if (!id.isUndefined()) {
            auto found = replies_.find(id.toInteger());
            if (found == replies_.end())
                continue;
            Reply reply = std::move(found->second);
            replies_.erase(found);
            reply(answerOf(message));
            continue;
        }
        if (eventHandler_)
            eventHandler_(DevToolsEvent{message.value(QStringLiteral("method")).toString(),
                                        message.value(QStringLiteral("params")).toObject(),
                                        message.value(QStringLiteral("sessionId")).toString()});
    }
    dispatching_ = false;
    if (!connected_ && !disconnectReported_) {
        disconnectReported_ = true;
        auto replies = std::exchange(replies_, {});
        for (auto& [n, reply] : replies)
            reply(Error{"the browser is no longer connected"});
        if (disconnectHandler_)
            disconnectHandler_();
    }
}

void DevToolsPipe::lose()
{
    if (!connected_)
        return;
    connected_ = false;
    if (notifier_)
        notifier_->setEnabled(false);
    scheduleDispatch();
}

} // namespace pel::platform::chromium
