// The address aliases: gathered from the site manager through the component
// runtime, rebuilt when the site manager calls its host back, and looked up by
// the navigation handler.
#include "EngineFixture.h"
#include "SiteManagerDouble.h"
#include "engine/AliasList.h"
#include "platform/com/Dispatch.h"
#include "platform/testdriver/DialogScript.h"

#include <gtest/gtest.h>

using pel::com::Variant;
using pel::engine::AliasList;
using pel::platform::DialogScript;

namespace {

class AliasTest : public pel::engine::test::EngineFixture {
protected:
    // Starts the engine with the test site manager holding `sites`.
    void startWithSites(const std::vector<std::string>& sites)
    {
        registerSiteManagerDouble();
        start();
        ASSERT_TRUE(engine.SiteManager());
        engine.SiteManager()->call("SetStoredSites", Variant(sites));
    }
};

TEST_F(AliasTest, AliasesComeFromTheStoredSitesThatHaveOne)
{
    startWithSites({storedSite("http://mail.example/in", "mail"), storedSite("http://plain.example/", ""),
                    storedSite("http://news.example/", " news ")});
    DialogScript script;
    engine.GetAliases();
    EXPECT_EQ(engine.Aliases(),
              (std::vector<std::string>{"mail", "http://mail.example/in", " news ", "http://news.example/"}));
    EXPECT_TRUE(script.messageBoxes().empty());

    std::string typed = "HTTP://Mail/";
    EXPECT_EQ(engine.GetAliasName(typed), "http://mail.example/in");
    EXPECT_EQ(typed, "http://mail/");
    std::string padded = "http:// news /";
    EXPECT_EQ(engine.GetAliasName(padded), "http://news.example/") << "blanks kept, matched as stored";
    std::string other = "http://news/";
    EXPECT_EQ(engine.GetAliasName(other), "");
}

TEST_F(AliasTest, TheSiteManagerRebuildsTheListThroughItsHostObject)
{
    startWithSites({});
    engine.GetAliases();
    EXPECT_EQ(engine.Aliases(), std::vector<std::string>{""});

    engine.SiteManager()->call("Show", Variant(engine.HostObject()));
    engine.SiteManager()->call("SetStoredSites", Variant(std::vector<std::string>{storedSite("http://a/", "a")}));
    engine.SiteManager()->call("UpdateSite");
    EXPECT_EQ(engine.Aliases(), (std::vector<std::string>{"a", "http://a/"}));
}

TEST_F(AliasTest, NothingGatheredLeavesOneEmptyElement)
{
    startWithSites({storedSite("http://a/", "a")});
    engine.GetAliases();
    engine.SiteManager()->call("SetGathered", Variant(false));
    engine.GetAliases();
    EXPECT_EQ(engine.Aliases(), std::vector<std::string>{""});
    std::string typed = "http:///";
    EXPECT_EQ(engine.GetAliasName(typed), "") << "the lone empty element has no address to give";
}

TEST_F(AliasTest, AMissingSiteManagerOrABrokenSiteShowsTheMessageAndKeepsWhatWasGathered)
{
    {
        start();
        DialogScript script;
        engine.GetAliases();
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0].prompt, AliasList::kNotRegisteredMessage);
        EXPECT_EQ(engine.Aliases(), std::vector<std::string>{""});
    }
    registerSiteManagerDouble();
    pel::engine::clsMain second{folder.path(), pel::engine::test::testText};
    second.ReadINI(frm);
    second.Init(frm);
    second.SiteManager()->call("SetStoredSites", Variant(std::vector<std::string>{storedSite("http://a/", "a"),
                                                                                  std::string("Title\0short", 11)}));
    DialogScript script;
    second.GetAliases();
    ASSERT_EQ(script.messageBoxes().size(), 1u);
    EXPECT_EQ(script.messageBoxes()[0].prompt, AliasList::kNotRegisteredMessage);
    EXPECT_EQ(second.Aliases(), (std::vector<std::string>{"a", "http://a/"}));
}

} // namespace
