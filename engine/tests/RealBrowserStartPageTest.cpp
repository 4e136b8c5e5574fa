// The start page of the real browser is its profile's: the guard keeps it
// against a change made in the browser's own settings.
#include "RealBrowserFixture.h"

#include <QJsonDocument>
#include <QTest>

namespace {

using namespace pel::platform;
using pel::engine::test::RealBrowserFixture;
using pel::engine::test::RealBrowserWaitMs;

// The browser's start page as its settings page (shown by `page`) reads it,
// and changes it as the user does there; empty when it does not answer.
std::string settingsPage(chromium::ChromiumHub& hub, chromium::ChromiumBrowser& page, const std::string& change = {})
{
    const QString script = change.empty()
                               ? QStringLiteral("new Promise(r => chrome.settingsPrivate.getPref('homepage', "
                                                "p => r(p.value)))")
                               : QStringLiteral("new Promise(r => chrome.settingsPrivate.setPref('homepage', %1, '', "
                                                "ok => r(ok ? %1 : '')))")
                                     .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromStdString(change)})
                                                                .toJson(QJsonDocument::Compact)
                                                                .mid(1)
                                                                .chopped(1)));
    const auto answer = hub.pipe().call(QStringLiteral("Runtime.evaluate"),
                                        {{QStringLiteral("expression"), script},
                                         {QStringLiteral("awaitPromise"), true},
                                         {QStringLiteral("returnByValue"), true}},
                                        page.sessionId(), std::chrono::milliseconds(RealBrowserWaitMs));
    if (!answer)
        return {};
    return answer->value(QStringLiteral("result")).toObject().value(QStringLiteral("value")).toString().toStdString();
}

// The user changes the start page in the browser's settings while the lock is
// set: the next tick of the guard puts it back in the browser, and logs the
// page that had been set.
TEST_F(RealBrowserFixture, AStartPageChangedInTheBrowsersSettingsIsPutBack)
{
    web.page("/home.html", "<html><head><title>Home</title></head><body>home</body></html>");
    const std::string home = web.url("/home.html");
    const std::string foreign = "http://ads.example/";
    engine.Settings().Lock = true;
    engine.Settings().HomePage = home;
    engine.SetHomePage(home);
    EXPECT_EQ(engine.GetHomePage(), home);

    page->navigate2("chrome://settings/", 0, {}, {}, {});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->locationUrl().starts_with("chrome://settings") && settingsPage(*hub, *page) == home; },
        RealBrowserWaitMs))
        << "the browser did not take the start page: " << settingsPage(*hub, *page);

    ASSERT_EQ(settingsPage(*hub, *page, foreign), foreign);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.GetHomePage() == foreign; }, RealBrowserWaitMs))
        << "the change made in the settings was not learned";
    engine.ChkIfHomePageChanged(); // one tick of the guard
    EXPECT_TRUE(logged("REG_CHANGED:" + foreign)) << logText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return settingsPage(*hub, *page) == home; }, RealBrowserWaitMs))
        << "the browser's start page was not put back: " << settingsPage(*hub, *page);
    EXPECT_EQ(engine.GetHomePage(), home);
}

} // namespace
