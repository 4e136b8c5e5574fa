// The list of stored sites is kept between listings: what changed on disk is
// read again, and what is kept holds no secret.
#include "plugins/sitemanager/DumpInfoCache.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include <functional>

namespace pel::siteman::test {
namespace {

namespace fs = std::filesystem;

class SiteListCacheTest : public SitemanFixture {
protected:
    std::string store(const std::string& name, const std::string& title, const std::string& pass = {})
    {
        SiteDumps::WriteRequest request;
        request.info[InfoField::PageTitle] = title;
        request.info[InfoField::PageURL] = "http://" + name + ".example/";
        request.info[InfoField::Pass] = pass;
        request.fields = {{"<input type=\"password\" name=\"pw\" value=\"\">", "pw", "password", "field secret"}};
        request.path = (dumpFolder() / (name + ".pmc")).string();
        request.encrypt = true;
        EXPECT_TRUE(SiteDumps::write(request));
        return *request.path;
    }
    // The titles of the listed sites, as the host reads them.
    std::vector<std::string> titles()
    {
        std::vector<std::string> out;
        if (!siteMan->call("GetAllDumpsInfo").toBool())
            return out;
        const std::vector<std::string> all = siteMan->get("AllDumps").toStringArray();
        for (std::size_t i = 1; i < all.size(); ++i)
            out.push_back(SiteInfo::fromText(all[i])[InfoField::PageTitle]);
        return out;
    }

    com::Ref<com::Dispatch> siteMan = newSiteMan();
};

TEST_F(SiteListCacheTest, WhatChangedOnDiskIsReadAgain)
{
    const std::string a = store("a", "A");
    const std::string b = store("b", "B");
    ASSERT_EQ(titles(), (std::vector<std::string>{"A", "B"}));

    struct Change {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> listed;
    };
    const Change changes[] = {
        {"a site updated in place", [&] { store("a", "A2"); }, {"A2", "B"}},
        {"a file copied over another", [&] { fs::copy_file(b, a, fs::copy_options::overwrite_existing); }, {"B", "B"}},
        {"a site removed", [&] { fs::remove(a); }, {"B"}},
        {"a site added", [&] { store("c", "C"); }, {"B", "C"}},
        {"nothing changed", [] {}, {"B", "C"}},
    };
    for (const Change& change : changes) {
        change.act();
        EXPECT_EQ(titles(), change.listed) << change.name;
    }
    EXPECT_EQ(moduleState().dumpInfoCache.size(), 2u) << "removed files are forgotten";
}

TEST_F(SiteListCacheTest, WhatIsKeptHoldsNoSecretButTheListStillGivesThem)
{
    const std::string path = store("bank", "Bank", "site pw");
    ASSERT_TRUE(siteMan->call("GetAllDumpsInfo").toBool());

    const auto identity = DumpInfoCache::identify(path);
    ASSERT_TRUE(identity);
    const std::optional<SiteInfo> kept = moduleState().dumpInfoCache.find(path, *identity);
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)[InfoField::PageTitle], "Bank");
    EXPECT_EQ((*kept)[InfoField::Pass], "");
    EXPECT_EQ((*kept)[InfoField::Passwords], "");

    const std::vector<std::string> all = siteMan->get("AllDumps").toStringArray();
    ASSERT_EQ(all.size(), 2u);
    const SiteInfo listed = SiteInfo::fromText(all[1]);
    EXPECT_EQ(listed[InfoField::Pass], "site pw");
    EXPECT_EQ(listed[InfoField::Passwords], "field secret");
}

} // namespace
} // namespace pel::siteman::test
