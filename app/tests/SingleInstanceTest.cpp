// pelmain as a process: a second start ends at once and leaves the first running.
#include "app/InstanceChannel.h"
#include "engine/InstanceLock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <filesystem>

#include <sys/stat.h>

namespace {

QProcessEnvironment programEnvironment(const pel::test::TempDir& root, const pel::test::TempDir& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PEL_PLATFORM_ROOT", QString::fromStdString(root.path().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.path().string()));
    return env;
}

// The program's lock file for this root and runtime folder.
std::filesystem::path lockPathFor(const pel::test::TempDir& root, const pel::test::TempDir& runtime)
{
    const std::string oldRoot = getenv("PEL_PLATFORM_ROOT") ? getenv("PEL_PLATFORM_ROOT") : "";
    const std::string oldRuntime = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
    setenv("PEL_PLATFORM_ROOT", root.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const std::filesystem::path path = pel::engine::InstanceLock::defaultPath();
    setenv("PEL_PLATFORM_ROOT", oldRoot.c_str(), 1);
    if (oldRuntime.empty())
        unsetenv("XDG_RUNTIME_DIR");
    else
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    return path;
}

// Whether some process holds the program's lock. Only for moments when no
// pelmain is starting: the probe takes the lock while it looks.
bool lockIsHeld(const pel::test::TempDir& root, const pel::test::TempDir& runtime)
{
    pel::engine::InstanceLock probe(lockPathFor(root, runtime));
    return !probe.tryAcquire() && probe.otherInstanceRuns();
}

} // namespace

TEST(SingleInstance, ASecondStartEndsAtOnceAndLeavesTheFirstRunning)
{
    pel::test::TempDir root;
    pel::test::TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);

    QProcess first;
    first.setProcessEnvironment(programEnvironment(root, runtime));
    first.start(QStringLiteral(PEL_MAIN_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first is up once it listens for a second start (it holds its lock by
    // then); waiting on the socket, not on the lock, never races it for the lock.
    const auto socket = pel::engine::InstanceLock::channelPath(lockPathFor(root, runtime));
    for (int i = 0; i < 400 && !std::filesystem::exists(socket); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(std::filesystem::exists(socket)) << "the first pelmain never came up";
    ASSERT_TRUE(lockIsHeld(root, runtime));

    QProcess second;
    second.setProcessEnvironment(programEnvironment(root, runtime));
    second.start(QStringLiteral(PEL_MAIN_PROGRAM), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(lockIsHeld(root, runtime));

    // A termination request ends the first in order, through the Quit command.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(lockIsHeld(root, runtime));
}

// A lock that cannot be taken (here a folder in its place) is an error, not a
// second start: the program runs without its guard and says so in a window (on
// this offscreen display the box is written to standard error) and in its log.
TEST(SingleInstance, ALockThatCannotBeTakenIsToldInAWindowAndInTheLog)
{
    pel::test::TempDir root;
    pel::test::TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    const std::filesystem::path lockPath = lockPathFor(root, runtime);
    std::filesystem::create_directory(lockPath);

    QProcess program;
    program.setProcessEnvironment(programEnvironment(root, runtime));
    program.start(QStringLiteral(PEL_MAIN_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const std::string box = "message box \"pelmain\": pelmain cannot make sure that only one copy of it runs:\n"
                            "cannot open the lock file "
                            + lockPath.string();
    std::string written;
    for (int i = 0; i < 200 && written.find(box) == std::string::npos; ++i) {
        program.waitForReadyRead(100);
        written += program.readAllStandardError().toStdString();
    }
    EXPECT_NE(written.find(box), std::string::npos) << written;
    EXPECT_NE(written.find("pelmain: cannot open the lock file " + lockPath.string()), std::string::npos) << written;
    EXPECT_NE(written.find("(starting without the single-instance guard)"), std::string::npos) << written;
    EXPECT_EQ(program.state(), QProcess::Running);

    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(InstanceChannel, ASecondStartAsksTheFirstToShowItself)
{
    pel::test::TempDir runtime;
    const auto socket = pel::engine::InstanceLock::channelPath(runtime / "pelmain.lock");
    EXPECT_FALSE(pel::app::InstanceChannel::requestShow(socket, 200)); // nobody listens yet

    int shown = 0;
    pel::app::InstanceChannel channel;
    ASSERT_TRUE(channel.listen(socket, [&] { ++shown; }));
    // The asking side blocks, so it runs on a thread of its own here.
    bool asked = false;
    QThread* asker = QThread::create([&] { asked = pel::app::InstanceChannel::requestShow(socket); });
    asker->start();
    for (int i = 0; i < 200 && shown == 0; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    asker->wait();
    delete asker;
    EXPECT_TRUE(asked);
    EXPECT_EQ(shown, 1);
}
