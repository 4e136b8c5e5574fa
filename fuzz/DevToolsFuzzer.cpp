// The browser's side of the debugging pipe (platform/browser/chromium/
// DevToolsPipe): whatever bytes the browser writes, cut into reads anywhere.
//
// Oracle: reference model. The harness posts commands 1..4 with replies, then
// writes the input through a real pipe in pieces, running the event loop
// between them, and at last closes the pipe. The model cuts the whole stream at
// its NUL bytes: each complete piece that is a JSON object is, in order, the
// reply to a posted command that still waits for its answer (when its "id" is
// one), dropped (another "id"), or an event (no "id"). What follows the last NUL
// is never delivered. After the close, the commands still waiting are told
// that the browser went, and the disconnect handler runs once. The pipe must
// hand over exactly that, in that order.

#include "fuzz/FuzzCheck.h"
#include "platform/browser/chromium/DevToolsPipe.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using pel::platform::chromium::DevToolsEvent;
using pel::platform::chromium::DevToolsPipe;

constexpr int Posted = 4;

std::string replyLine(std::int64_t id, const pel::Result<QJsonObject>& answer)
{
    return "reply " + std::to_string(id) + (answer ? " ok" : " error: " + answer.message());
}

std::string eventLine(const QString& method, const QString& session)
{
    return "event " + method.toStdString() + " @" + session.toStdString();
}

// What the pipe must hand over for `stream`.
std::vector<std::string> model(const std::string& stream)
{
    std::vector<std::string> out;
    std::set<std::int64_t> waiting;
    for (std::int64_t id = 1; id <= Posted; ++id)
        waiting.insert(id);
    std::size_t start = 0;
    for (std::size_t end = stream.find('\0'); end != std::string::npos; end = stream.find('\0', start)) {
        const QByteArray piece = QByteArray::fromStdString(stream.substr(start, end - start));
        start = end + 1;
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(piece, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            continue;
        const QJsonObject message = doc.object();
        const QJsonValue id = message.value(QStringLiteral("id"));
        if (id.isUndefined()) {
            out.push_back(eventLine(message.value(QStringLiteral("method")).toString(),
                                    message.value(QStringLiteral("sessionId")).toString()));
            continue;
        }
        const std::int64_t n = id.toInteger();
        if (waiting.erase(n) == 0)
            continue;
        if (message.contains(QStringLiteral("error"))) {
            const QJsonObject e = message.value(QStringLiteral("error")).toObject();
            out.push_back(replyLine(
                n, pel::Error{"the browser refused: " + e.value(QStringLiteral("message")).toString().toStdString()}));
        } else {
            out.push_back(replyLine(n, QJsonObject{}));
        }
    }
    for (std::int64_t n : waiting)
        out.push_back(replyLine(n, pel::Error{"the browser is no longer connected"}));
    out.push_back("disconnected");
    return out;
}

std::string describe(const std::string& stream, const std::vector<std::string>& got,
                     const std::vector<std::string>& expected)
{
    std::string text = "stream: \"" + pel::fuzz::printable(stream) + "\"\ngot:\n";
    for (const std::string& l : got)
        text += "  " + pel::fuzz::printable(l) + "\n";
    text += "expected:\n";
    for (const std::string& l : expected)
        text += "  " + pel::fuzz::printable(l) + "\n";
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The cuts between reads come first; the rest is the stream.
    std::vector<std::size_t> cuts;
    for (int i = 0; i < 8; ++i)
        cuts.push_back(input.ConsumeIntegralInRange<std::size_t>(0, 64));
    const std::string stream = input.ConsumeRemainingBytesAsString();

    int toPeer[2];
    int fromPeer[2];
    if (::pipe2(toPeer, O_CLOEXEC) != 0 || ::pipe2(fromPeer, O_CLOEXEC) != 0)
        return 0;
    ::fcntl(fromPeer[0], F_SETFL, O_NONBLOCK);
    ::fcntl(toPeer[0], F_SETFL, O_NONBLOCK);
    std::vector<std::string> got;
    bool disconnected = false;
    {
        DevToolsPipe pipe(toPeer[1], fromPeer[0]);
        pipe.setEventHandler([&](const DevToolsEvent& e) { got.push_back(eventLine(e.method, e.sessionId)); });
        pipe.setDisconnectHandler([&] {
            got.push_back("disconnected");
            disconnected = true;
        });
        for (std::int64_t id = 1; id <= Posted; ++id)
            pipe.post(QStringLiteral("Fuzz.command"), {}, {},
                      [&got, id](const pel::Result<QJsonObject>& answer) { got.push_back(replyLine(id, answer)); });
        std::size_t at = 0;
        for (std::size_t i = 0; at < stream.size(); ++i) {
            const std::size_t piece = std::max<std::size_t>(1, cuts[i % cuts.size()]);
            const std::size_t n = std::min(piece, stream.size() - at);
            if (::write(fromPeer[1], stream.data() + at, n) != static_cast<ssize_t>(n))
                break;
            at += n;
            QCoreApplication::processEvents();
        }
        ::close(fromPeer[1]);
        for (int i = 0; i < 1000 && !disconnected; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ::close(fromPeer[0]);
    ::close(toPeer[0]);
    ::close(toPeer[1]);
    const std::vector<std::string> expected = model(stream);
    FUZZ_CHECK(got == expected, describe(stream, got, expected));
    return 0;
}
