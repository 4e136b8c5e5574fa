// The count of refused pop-ups on a stored text that the test can change from
// outside, and whose writes it counts.
#include "engine/KilledPopupCount.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>
#include <string>
#include <vector>

using pel::engine::KilledPopupCount;

namespace {

constexpr std::chrono::milliseconds kDelay{40};

struct KilledPopupCountTest : ::testing::Test {
    std::string stored = "41";
    int writes = 0;
    bool writable = true;
    std::vector<std::int32_t> shown;

    std::unique_ptr<KilledPopupCount> make()
    {
        auto made = std::make_unique<KilledPopupCount>([this] { return stored; },
                                                       [this](const std::string& text) {
                                                           if (!writable)
                                                               return false;
                                                           ++writes;
                                                           stored = text;
                                                           return true;
                                                       },
                                                       kDelay);
        made->setShown([this](std::int32_t n) { shown.push_back(n); });
        return made;
    }
    std::unique_ptr<KilledPopupCount> counter = make();

    // Lets the delay pass on the event loop.
    static void wait(std::chrono::milliseconds ms)
    {
        QElapsedTimer t;
        t.start();
        while (!t.hasExpired(ms.count()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

} // namespace

TEST_F(KilledPopupCountTest, ABurstIsWrittenAtOnceThenOnceWhenTheDelayHasPassed)
{
    EXPECT_EQ(counter->Add(), 42);
    EXPECT_EQ(stored, "42") << "the first refusal is written at once";
    for (int i = 0; i < 99; ++i)
        counter->Add();
    EXPECT_EQ(counter->Add(), 142);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(counter->Pending(), 100);
    wait(kDelay * 3);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(stored, "142");
    EXPECT_EQ(counter->Pending(), 0);
}

TEST_F(KilledPopupCountTest, SaveWritesWhatIsPendingOnceAndTheEndSavesToo)
{
    counter->Add();
    counter->Add();
    counter->Add();
    counter->Save();
    EXPECT_EQ(stored, "44");
    counter->Save();
    EXPECT_EQ(writes, 2);

    stored = "7";
    counter = make(); // as at the next start
    counter->Add();
    counter->Add();
    counter.reset(); // the end saves what is pending
    EXPECT_EQ(stored, "9");
}

TEST_F(KilledPopupCountTest, AResetFromOutsideDropsTheRefusalsPendingBeforeIt)
{
    struct Case {
        const char* what;
        int refusalsAfterReset;
        std::string reset;
        std::string expected;
        std::vector<std::int32_t> shown;
    } cases[] = {
        {"reset, nothing after", 0, "0", "0", {0}},
        {"reset, two refusals after", 2, "0", "2", {}},
        {"set to another number", 1, "100", "101", {}},
        {"no number", 1, "many", "1", {}},
    };
    for (const Case& c : cases) {
        stored = "41";
        shown.clear();
        const auto fresh = make();
        fresh->Add(); // written at once
        fresh->Add();
        fresh->Add(); // pending
        ASSERT_EQ(fresh->Pending(), 2) << c.what;
        stored = c.reset;
        for (int i = 0; i < c.refusalsAfterReset; ++i)
            fresh->Add();
        fresh->Save();
        EXPECT_EQ(stored, c.expected) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST_F(KilledPopupCountTest, ResetWritesZeroAtOnceAndAFailedWriteStaysPending)
{
    counter->Add();
    counter->Add();
    counter->Reset();
    EXPECT_EQ(stored, "0");
    EXPECT_EQ(counter->Pending(), 0);
    wait(kDelay * 2);
    EXPECT_EQ(counter->Add(), 1);

    writable = false;
    wait(kDelay * 2);
    counter->Add();
    EXPECT_EQ(counter->Pending(), 1);
    writable = true;
    counter->Save();
    EXPECT_EQ(stored, "2");
}
