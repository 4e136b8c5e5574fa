// The protocol pipe against a scripted peer: framing, answers and the order in
// which events reach the handler.
#include "platform/browser/chromium/DevToolsPipe.h"
#include "platform/core/UniqueFd.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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
    }
    void peerSends(const std::string& bytes)
    {
        ASSERT_EQ(::write(peerWrite.get(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    static std::string message(const std::string& json) { return json + std::string(1, '\0'); }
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

} // namespace
} // namespace pel::platform::chromium
