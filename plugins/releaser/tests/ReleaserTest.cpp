/*
 * Tests the releaser through its dispatch names, as a host would call it. The fixture swaps in a
 * scripted memory with known figures, so each Show can be checked by exact numbers and by the
 * state of the window it leaves behind. A last test runs without the script and checks only the
 * magnitude of the figures.
 */
#include <QApplication>
#include <QWidget>

#include "platform/com/ComClasses.h"
#include "platform/memory/ProcessMemory.h"
#include "testing/WindowPicture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace pel::com;
namespace platform = pel::platform;

// Memory whose resident size drops by a fixed amount at every release.
class ScriptedMemory final : public platform::ProcessMemory {
public:
    std::uint64_t residentBytes() const override { return resident; }
    bool releaseFreedMemory() override
    {
        ++releases;
        // The figure is unsigned and runs 1000, 600, 200; a third release in one test would wrap
        // it round to a huge number.
        resident -= 400;
        return true;
    }
    std::uint64_t resident = 1000;
    int releases = 0;
};

// Finds the window by its object name among the application's top-level widgets, hidden ones
// included, since the tests hold no pointer to it.
QWidget* releaserWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmReleaser"))
            return w;
    return nullptr;
}

class ReleaserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerServer(PEL_PLUGIN_PELMEM);
        auto fake = std::make_unique<ScriptedMemory>();
        // Taken before the move, which leaves fake empty; the tests read their counts through this
        // pointer.
        memory = fake.get();
        platform::installProcessMemory(std::move(fake));
        releaser = createObject("Releaser.clsReleaser");
    }
    void TearDown() override
    {
        // The window is static and outlives the fixture, so it is dropped here; otherwise the test
        // that expects no window at its start could find one from an earlier test.
        releaser->call("Hide");
        releaser.reset();
        platform::installProcessMemory(nullptr);
    }
    ScriptedMemory* memory = nullptr;
    Ref<Dispatch> releaser;
};

TEST_F(ReleaserTest, ShowReturnsOnceTheWindowClosedItselfAndReleasedMemory)
{
    releaser->call("Show");
    EXPECT_EQ(memory->releases, 1);
    EXPECT_EQ(releaser->get("ResidentBefore").toDouble(), 1000);
    EXPECT_EQ(releaser->get("ResidentAfter").toDouble(), 600);

    // The window lay below the screen and went away minimized.
    QWidget* window = releaserWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->geometry().top(), 50000 / 15);
    EXPECT_EQ(window->size(), QSize(1800 / 15, 405 / 15));
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tavro Pelmora Ruzazavav"));
    EXPECT_FALSE(pel::test::saveWindowPicture(*window, "frmReleaser").empty());
}

TEST_F(ReleaserTest, EachShowShowsAndClosesTheWindowOnce)
{
    releaser->call("Show");
    releaser->call("Show");
    EXPECT_EQ(memory->releases, 2);
    // The first Show ended at 600, so the second starts there and ends at 200.
    EXPECT_EQ(releaser->get("ResidentBefore").toDouble(), 600);
    EXPECT_EQ(releaser->get("ResidentAfter").toDouble(), 200);
}

TEST_F(ReleaserTest, HideDropsTheWindowAndNeverReleasesByItself)
{
    releaser->call("Hide"); // nothing to hide yet
    EXPECT_EQ(memory->releases, 0);
    EXPECT_FALSE(releaserWindow());

    releaser->call("Show");
    QWidget* first = releaserWindow();
    ASSERT_TRUE(first);
    releaser->call("Hide");
    EXPECT_FALSE(releaserWindow());
    // The window had already closed itself when Hide came, so the count is still the one from
    // Show.
    EXPECT_EQ(memory->releases, 1);

    // The next Show creates the window anew.
    releaser->call("Show");
    EXPECT_TRUE(releaserWindow());
    EXPECT_EQ(memory->releases, 2);
}

TEST(ReleaserRealMemoryTest, FiguresAreTheProcessResidentMemory)
{
    registerServer(PEL_PLUGIN_PELMEM);
    Ref<Dispatch> releaser = createObject("releaser.CLSRELEASER");
    releaser->call("Show");
    // Real figures vary from run to run, so only a lower bound of a million bytes is checked.
    EXPECT_GT(releaser->get("ResidentBefore").toDouble(), 1e6);
    EXPECT_GT(releaser->get("ResidentAfter").toDouble(), 1e6);
    releaser->call("Hide");
}

} // namespace
