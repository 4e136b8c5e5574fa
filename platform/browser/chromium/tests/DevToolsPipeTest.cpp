// The protocol pipe against a scripted peer: framing, answers and the order in
// which events reach the handler.
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/core/UniqueFd.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace pel::platform::chromium {
namespace {

using namespace std::chrono_literals;

// The browser's side of a pipe: what the pipe sends is read from `commands`,
// what the test writes reaches the pipe.
class PipeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        int toPeer[2];
        int fromPeer[2];
        ASSERT_EQ(::pipe2(toPeer, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(fromPeer, O_CLOEXEC), 0);
        commands = UniqueFd(toPeer[0]);
        ourWrite = UniqueFd(toPeer[1]);
        ourRead = UniqueFd(fromPeer[0]);
        peerWrite = UniqueFd(fromPeer[1]);
        ::fcntl(ourRead.get(), F_SETFL, O_NONBLOCK);
        ::fcntl(commands.get(), F_SETFL, O_NONBLOCK);
        pipe = std::make_unique<DevToolsPipe>(ourWrite.get(), ourRead.get());
        pipe->setEventHandler([this](const DevToolsEvent& e) { events.push_back(e.method.toStdString()); });
        pipe->setDisconnectHandler([this] { ++disconnects; });
        pipe->setSilenceHandler([this](const QString& session, const QString& method, bool posted) {
            silences.push_back(session.toStdString() + " " + method.toStdString() + (posted ? " posted" : " waited"));
        });
    }
    void peerSends(const std::string& bytes)
    {
        ASSERT_EQ(::write(peerWrite.get(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    static std::string message(const std::string& json) { return json + std::string(1, '\0'); }
    // Writes more than the pipe holds, from a thread of its own, until all
    // of `bytes` is written or `stop` is set (the pipe may stop reading).
    void sendUntil(const std::string& bytes, const std::atomic<bool>& stop)
    {
        ::fcntl(peerWrite.get(), F_SETFL, O_NONBLOCK);
        for (std::size_t sent = 0; sent < bytes.size() && !stop;) {
            const ssize_t n = ::write(peerWrite.get(), bytes.data() + sent, bytes.size() - sent);
            if (n > 0)
                sent += static_cast<std::size_t>(n);
            else
                std::this_thread::sleep_for(1ms);
        }
    }
    // Everything the pipe sent so far, split at the NULs.
    std::vector<QJsonObject> sent()
    {
        std::string all;
        char chunk[4096];
        for (ssize_t n; (n = ::read(commands.get(), chunk, sizeof chunk)) > 0;)
            all.append(chunk, n);
        std::vector<QJsonObject> out;
        for (std::size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
            out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(all.substr(start, end - start))).object());
        return out;
    }
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    UniqueFd commands, ourWrite, ourRead, peerWrite;
    std::unique_ptr<DevToolsPipe> pipe;
    std::vector<std::string> events;
    std::vector<std::string> silences;
    int disconnects = 0;
};

TEST_F(PipeFixture, CallSendsOneFramedCommandAndReturnsItsResult)
{
    peerSends(message(R"({"id":1,"result":{"product":"Browser/1.0"}})"));
    const Result<QJsonObject> r = pipe->call("Browser.getVersion", {{"a", 1}}, "S1");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->value("product").toString(), "Browser/1.0");
    const auto commandsSent = sent();
    ASSERT_EQ(commandsSent.size(), 1u);
    EXPECT_EQ(commandsSent[0].value("method").toString(), "Browser.getVersion");
    EXPECT_EQ(commandsSent[0].value("sessionId").toString(), "S1");
    EXPECT_EQ(commandsSent[0].value("params").toObject().value("a").toInt(), 1);
}

TEST_F(PipeFixture, EventsArrivingDuringACallFollowInTheirOrderAfterIt)
{
    peerSends(message(R"({"method":"A.first","params":{}})"));
    // A message split over two writes, and a line that is not JSON, between.
    peerSends(R"({"method":"B.sec)");
    peerSends(message(R"(ond"})") + message("not json"));
    peerSends(message(R"({"id":1,"result":{}})") + message(R"({"method":"C.third"})"));
    ASSERT_TRUE(pipe->call("X.y").ok());
    EXPECT_TRUE(events.empty()) << "events wait until the call has returned";
    settle();
    EXPECT_EQ(events, (std::vector<std::string>{"A.first", "B.second", "C.third"}));
}

TEST_F(PipeFixture, RefusalAndSilenceAreErrors)
{
    peerSends(message(R"({"id":1,"error":{"code":-32601,"message":"no such method"}})"));
    const Result<QJsonObject> refused = pipe->call("No.such");
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.message().find("no such method"), std::string::npos);

    const Result<QJsonObject> silent = pipe->call("Slow.call", {}, {}, 50ms);
    ASSERT_FALSE(silent.ok());
    EXPECT_NE(silent.message().find("in time"), std::string::npos);
    // Its late answer is dropped; the next call gets its own.
    peerSends(message(R"({"id":2,"result":{"late":true}})") + message(R"({"id":3,"result":{"mine":true}})"));
    const Result<QJsonObject> next = pipe->call("Next.call");
    ASSERT_TRUE(next.ok());
    EXPECT_TRUE(next->value("mine").toBool());
}

TEST_F(PipeFixture, PostedRepliesRunInTurnWithTheEvents)
{
    std::vector<std::string> order;
    pipe->setEventHandler([&](const DevToolsEvent& e) { order.push_back(e.method.toStdString()); });
    pipe->post("Page.navigate", {}, {},
               [&](const Result<QJsonObject>& r) { order.push_back(r.ok() ? "reply" : "error"); });
    peerSends(message(R"({"method":"Before"})") + message(R"({"id":1,"result":{}})")
              + message(R"({"method":"After"})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }, 10000));
    EXPECT_EQ(order, (std::vector<std::string>{"Before", "reply", "After"}));
}

TEST_F(PipeFixture, ClosedPipeFailsCallsAndReportsOnce)
{
    bool replied = false;
    pipe->post("Never.answered", {}, {}, [&](const Result<QJsonObject>& r) { replied = !r.ok(); });
    peerWrite.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnects > 0; }, 10000));
    EXPECT_TRUE(replied);
    EXPECT_FALSE(pipe->isConnected());
    EXPECT_FALSE(pipe->call("Any.call").ok());
    settle();
    EXPECT_EQ(disconnects, 1);
}

TEST_F(PipeFixture, PostedCommandWithoutAnAnswerInTimeIsToldOnce)
{
    std::vector<std::string> replies;
    pipe->post(
        "Page.enable", {}, "S1", [&](const Result<QJsonObject>& r) { replies.push_back(r.message()); }, 100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.empty(); }, 10000));
    EXPECT_NE(replies[0].find("in time"), std::string::npos) << replies[0];
    EXPECT_EQ(silences, (std::vector<std::string>{"S1 Page.enable posted"}));
    // The late answer changes nothing.
    peerSends(message(R"({"id":1,"result":{},"sessionId":"S1"})"));
    settle();
    QTest::qWait(200);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(silences.size(), 1u);
}

// A session that let a short wait give up is not waited for again until it is
// heard from; the silence handler hears of it in turn, never inside the call.
TEST_F(PipeFixture, SilentSessionFailsAtOnceUntilHeardFrom)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pipe->call("DOM.getBoxModel", {}, "S1", 50ms).ok());
    EXPECT_TRUE(silences.empty()) << "told inside the call";
    EXPECT_TRUE(pipe->isSilent("S1"));
    EXPECT_FALSE(pipe->isSilent("S2"));
    const Result<QJsonObject> again = pipe->call("Runtime.evaluate", {}, "S1", std::chrono::seconds(30));
    EXPECT_FALSE(again.ok());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
        << "the silent session was waited for";
    settle();
    EXPECT_EQ(silences, (std::vector<std::string>{"S1 DOM.getBoxModel waited"}));
    peerSends(message(R"({"method":"Page.frameNavigated","params":{},"sessionId":"S1"})"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 10000));
    EXPECT_FALSE(pipe->isSilent("S1"));
    peerSends(message(R"({"id":3,"result":{"again":true},"sessionId":"S1"})"));
    const Result<QJsonObject> heard = pipe->call("Runtime.evaluate", {}, "S1", std::chrono::seconds(10));
    ASSERT_TRUE(heard.ok()) << heard.message();
    EXPECT_TRUE(heard->value("again").toBool());
}

// Once the handled events are named, the others never reach the handler,
// whatever the order of their members; answers and handled events keep their
// order. A dropped event of a page's session still shows that the session
// answers again, as any message of it does; one that only names a session
// inside it does not.
TEST_F(PipeFixture, EventsThatAreNotHandledAreDroppedYetHeardFrom)
{
    pipe->setHandledEvents({"Page.frameNavigated"});
    EXPECT_FALSE(pipe->call("DOM.getBoxModel", {}, "S1", 50ms).ok());
    EXPECT_FALSE(pipe->call("DOM.getBoxModel", {}, "S2", 50ms).ok());
    settle();
    std::vector<std::string> order;
    pipe->setEventHandler([&](const DevToolsEvent& e) {
        order.push_back(e.method.toStdString() + " " + e.params.value("n").toString().toStdString());
    });
    pipe->post("Page.navigate", {}, {},
               [&](const Result<QJsonObject>& r) { order.push_back(r.ok() ? "reply" : "error"); });
    const std::string big(1 << 20, 'x');
    const char* const messages[] = {
        R"({"method":"Runtime.consoleAPICalled","params":{"args":[{"value":"BIG","sessionId":"S2"}]},"sessionId":"S1"})",
        R"({"method":"Page.frameNavigated","params":{"n":"first"},"sessionId":"S3"})",
        R"({"params":{"n":"thrown","text":"BIG"},"method":"Runtime.exceptionThrown"})",
        R"({"method":"Page.frameNavigatedToo","params":{"n":"too","text":"BIG","a":{"sessionId":"S2"}}})",
        R"({"id":3,"result":{}})",
        R"({ "method" : "Page.frameNavigated", "params" : {"n":"spaced"} })",
        R"({"params":{"n":"last"},"method":"Page.frameNavigated"})",
    };
    std::string all;
    for (std::string m : messages) {
        if (const auto at = m.find("BIG"); at != std::string::npos)
            m.replace(at, 3, big);
        all += message(m);
    }
    std::thread writer([&] { peerSends(all); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() >= 4; }, 30000));
    writer.join();
    settle();
    EXPECT_EQ(order, (std::vector<std::string>{"Page.frameNavigated first", "reply", "Page.frameNavigated spaced",
                                               "Page.frameNavigated last"}));
    EXPECT_FALSE(pipe->isSilent("S1"));
    EXPECT_TRUE(pipe->isSilent("S2"));
}

// Many messages that arrive at once are handed over a slice at a time, the
// event loop running between the slices: a browser that floods the pipe does
// not hold the program.
TEST_F(PipeFixture, AFloodOfEventsLeavesTheEventLoopRunningBetweenSlices)
{
    constexpr int Count = 300;
    std::string all;
    for (int i = 0; i < Count; ++i)
        all += message(R"({"method":"Flood.event","params":{"n":)" + std::to_string(i) + "}}");
    peerSends(all); // well within the pipe's capacity: all of it is there at the first read
    int handedBeforeTheLoopRan = -1;
    pipe->setEventHandler([&](const DevToolsEvent& e) {
        if (events.empty())
            QTimer::singleShot(0, [&] { handedBeforeTheLoopRan = static_cast<int>(events.size()); });
        events.push_back(e.method.toStdString());
        std::this_thread::sleep_for(1ms); // what a handler may do with an event
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() == Count; }, 30000));
    ASSERT_GE(handedBeforeTheLoopRan, 1);
    EXPECT_LT(handedBeforeTheLoopRan, Count / 2) << "the events were handed over in one turn of the event loop";
}

// A large message arrives whole; one longer than the cap disconnects the
// browser with a message instead of growing without end. An event that is not
// handled is not kept, so its length does not count.
TEST_F(PipeFixture, LargeMessagesUpToTheCapAndNoFurther)
{
    pipe->setHandledEvents({"Big.event"});
    const std::string big(8 << 20, 'x');
    const std::string event = R"({"method":"Big.event","params":{"data":")" + big + R"("}})";
    std::thread writer([&] { peerSends(message(event)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 30000));
    writer.join();
    EXPECT_EQ(events, (std::vector<std::string>{"Big.event"}));
    EXPECT_TRUE(pipe->isConnected());

    const std::string beyond(DevToolsPipe::MaxMessageBytes + (1 << 20), 'z');
    std::atomic<bool> giveUp = false;
    std::thread unhandled([&] {
        sendUntil(message(R"({"method":"Runtime.consoleAPICalled","params":{"value":")" + beyond + R"("}})")
                      + message(R"({"method":"Big.event"})"),
                  giveUp);
    });
    const bool followed = QTest::qWaitFor([&] { return events.size() == 2 || !pipe->isConnected(); }, 60000);
    giveUp = true;
    unhandled.join();
    ASSERT_TRUE(followed);
    EXPECT_TRUE(pipe->isConnected()) << pipe->failure();
    EXPECT_EQ(events, (std::vector<std::string>{"Big.event", "Big.event"}));

    // No NUL ever comes: the writer stops once it is told to.
    std::atomic<bool> stop = false;
    std::thread flood([&] {
        ::fcntl(peerWrite.get(), F_SETFL, O_NONBLOCK);
        const std::string chunk(1 << 20, 'y');
        qsizetype sent = 0;
        while (!stop && sent <= DevToolsPipe::MaxMessageBytes + (4 << 20)) {
            const ssize_t n = ::write(peerWrite.get(), chunk.data(), chunk.size());
            if (n > 0)
                sent += n;
            else
                std::this_thread::sleep_for(1ms);
        }
    });
    const bool disconnected = QTest::qWaitFor([&] { return disconnects > 0; }, 60000);
    stop = true;
    flood.join();
    ASSERT_TRUE(disconnected);
    EXPECT_FALSE(pipe->isConnected());
    EXPECT_NE(pipe->failure().find("longer than 64 MB"), std::string::npos) << pipe->failure();
}

} // namespace
} // namespace pel::platform::chromium
