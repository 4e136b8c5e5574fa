#include "platform/browser/UrlCache.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/testdriver/SimDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace pel::platform;

std::vector<UrlCacheEntry> entries()
{
    std::vector<UrlCacheEntry> all;
    urlCache().forEachEntry([&](const UrlCacheEntry& e) {
        all.push_back(e);
        return true;
    });
    return all;
}

std::string contentOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UrlCacheTest, BrowsersStoreTheWebPagesTheyLoad)
{
    sim::Driver driver;
    driver.addPage("http://a.example/", "<html>A</html>");
    driver.addPage("http://gone.example/", sim::WebPage{"", 404, 0});
    const auto browser = driver.openBrowser("http://a.example/");
    driver.navigate(browser, "http://gone.example/"); // failed: not stored
    driver.navigate(browser, "about:blank");          // not from the web
    driver.addCacheEntry("Cookie:user@a.example/", url_cache_entry::Cookie);

    const auto all = entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].sourceUrl, "http://a.example/");
    EXPECT_EQ(all[0].type, url_cache_entry::Normal);
    const fs::path cacheFolder = specialFolders().path(special_folder::InternetCache);
    EXPECT_EQ(fs::path(all[0].localFile).parent_path(), cacheFolder);
    EXPECT_EQ(contentOf(all[0].localFile), "<html>A</html>");
    EXPECT_EQ(all[1].sourceUrl, "Cookie:user@a.example/");
    EXPECT_EQ(all[1].localFile, "");

    // Loading a page again replaces its entry in place.
    driver.navigate(browser, "http://a.example/");
    const auto again = entries();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].sourceUrl, "http://a.example/");
    EXPECT_FALSE(fs::exists(all[0].localFile));
    EXPECT_TRUE(fs::exists(again[0].localFile));

    // A visit can stop the walk.
    int visited = 0;
    urlCache().forEachEntry([&](const UrlCacheEntry&) { return ++visited < 1; });
    EXPECT_EQ(visited, 1);

    // A fresh simulation starts with an empty cache and folder.
    sim::Driver::reset();
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(fs::is_empty(cacheFolder));
}

} // namespace
