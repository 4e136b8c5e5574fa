#include "engine/MultiSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using pel::engine::MultiSearch;

namespace {

// Occurrences of every pattern, counted by a plain search of each.
std::map<std::size_t, int> naive(const std::vector<std::string>& patterns, const std::string& text)
{
    std::map<std::size_t, int> counts;
    for (std::size_t id = 0; id < patterns.size(); ++id) {
        if (patterns[id].empty())
            continue;
        for (std::size_t at = text.find(patterns[id]); at != std::string::npos; at = text.find(patterns[id], at + 1))
            ++counts[id];
    }
    return counts;
}

TEST(MultiSearchTest, FindsWhatAPlainSearchOfEachPatternFinds)
{
    // Overlaps, a pattern inside another, repeats, a shared prefix, bytes
    // above 127, the same pattern twice and an empty one.
    const std::vector<std::string> patterns{
        "he", "she", "his", "hers", "e", "", "aa", "Edit", "Edit", "\xc3\xa9t\xc3\xa9", "x"};
    MultiSearch search(patterns);
    for (const std::string text :
         {"ushers", "aaaa", "Editor - Edit", "\xc3\xa9t\xc3\xa9 hers", "", "zzz", "shehishers"}) {
        std::map<std::size_t, int> found;
        search.scan(text, [&](std::size_t id) { ++found[id]; });
        EXPECT_EQ(found, naive(patterns, text)) << text;
    }
}

} // namespace
