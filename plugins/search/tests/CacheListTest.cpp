#include "platform/browser/UrlCache.h"
#include "platform/testdriver/SimDriver.h"
#include "plugins/search/clsGetCacheList.h"

#include <gtest/gtest.h>

namespace {

using namespace pel::search;
namespace cache = pel::platform::url_cache_entry;

std::vector<std::string> addresses(const ResultList& list)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < resultCount(list); ++i)
        out.emplace_back(recordField(list[i], 1));
    return out;
}

TEST(CacheListTest, FilterTable)
{
    pel::platform::sim::Driver driver;
    driver.addCacheEntry("http://a.example/page");
    driver.addCacheEntry("http://user@b.example/x");
    driver.addCacheEntry("http://COOKIE.example/");
    driver.addCacheEntry("https://c.example/cookies.html");
    driver.addCacheEntry("Cookie:user@a.example/", cache::Cookie);
    driver.addCacheEntry("Visited: user@http://a.example/page", cache::History);
    driver.addCacheEntry("http://A.EXAMPLE/Upper", cache::Normal | cache::Sticky);
    driver.addCacheEntry("file:///home/user/doc.html");
    driver.addCacheEntry("https://post.example/u/alice@42?to=bob@mail.example#at@");
    driver.addCacheEntry("carol@d.example/start");
    driver.addCacheEntry("ftp://dave:p@ss@files.example/");

    struct Case {
        const char* text;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        // Every normal entry but those that mention a cookie, in the cache's order.
        {"",
         {"http://a.example/page", "http://b.example/x", "http://A.EXAMPLE/Upper", "file:///home/user/doc.html",
          "https://post.example/u/alice@42?to=bob@mail.example#at@", "d.example/start", "ftp://files.example/"}},
        {"a.example", {"http://a.example/page", "http://A.EXAMPLE/Upper"}},
        {"UPPER", {"http://A.EXAMPLE/Upper"}},
        // A cookie is never listed, not even when it is what is searched.
        {"COOKIE", {}},
        // The user name before "@" in the host part is found, and cut from what
        // is listed; an "@" in the path, the query or the fragment stays.
        {"user", {"http://b.example/x", "file:///home/user/doc.html"}},
        {"alice", {"https://post.example/u/alice@42?to=bob@mail.example#at@"}},
        {"carol", {"d.example/start"}},
        {"nowhere", {}},
    };
    clsGetCacheList list;
    for (const Case& c : cases) {
        const ResultList hits = list.GetCacheURLList(c.text);
        EXPECT_EQ(addresses(hits), c.hits) << c.text;
        EXPECT_EQ(hits.back(), "") << c.text;
    }
    // A record has six fields, the address second.
    EXPECT_EQ(list.GetCacheURLList("page").front(), "\x01http://a.example/page\x01\x01\x01\x01");
}

TEST(CacheListTest, TheCharacter1NeverSplitsARecord)
{
    pel::platform::sim::Driver driver;
    driver.addCacheEntry("http://a.example/one");
    driver.addCacheEntry("http://good.example/\x01http://evil.example/");
    driver.addCacheEntry("http://a.example/two");
    clsGetCacheList list;
    const ResultList hits = list.GetCacheURLList("example");
    EXPECT_EQ(hits,
              (ResultList{"\x01http://a.example/one\x01\x01\x01\x01", "\x01http://a.example/two\x01\x01\x01\x01", ""}));
    ASSERT_EQ(list.Problems().size(), 1u);
    EXPECT_NE(list.Problems()[0].find("http://good.example/ http://evil.example/"), std::string::npos);
    // Each list reports its own.
    list.GetCacheURLList("one");
    EXPECT_TRUE(list.Problems().empty());
}

TEST(CacheListTest, EmptyCacheGivesOneEmptyElement)
{
    pel::platform::sim::Driver driver;
    clsGetCacheList list;
    EXPECT_EQ(list.GetCacheURLList(""), ResultList{""});
    // Through its member name, as the runtime calls it.
    const auto result = list.call("getcacheurllist", "x");
    ASSERT_TRUE(result.isArray());
    EXPECT_EQ(result.toStringArray(), std::vector<std::string>{""});
}

} // namespace
