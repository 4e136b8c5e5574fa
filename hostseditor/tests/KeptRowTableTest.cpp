#include "hostseditor/KeptRowTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Rows 0..n-1 whose "text" is the value in `keys`; the hashes collide on purpose:
// few slots, few tags, so that probes run on and tags match rows that differ.
template <class Table>
void keepsEachKeyOnce()
{
    std::vector<int> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(i % 1000); // each key three times
    const auto hashOf = [](int key) {
        const auto k = static_cast<std::uint64_t>(key);
        return ((k % 7) << 58) | ((k % 7) << 26) | (k % 13); // 7 tags, few distinct slots
    };
    Table table(keys.size());
    std::vector<int> kept;
    int repeats = 0;
    for (const int key : keys) {
        const auto found =
            table.findOrKeep(hashOf(key), kept.size(), [&](std::size_t other) { return kept[other] == key; });
        if (found) {
            EXPECT_EQ(kept[*found], key);
            ++repeats;
        } else {
            kept.push_back(key);
        }
    }
    EXPECT_EQ(kept.size(), 1000u);
    EXPECT_EQ(repeats, 2000);
}

} // namespace

TEST(KeptRowTable, KeepsEachRowOnceAndFindsItsRepeatsWithEitherWord)
{
    keepsEachKeyOnce<pel::hosts::KeptRowTable<std::uint32_t, 24>>();
    keepsEachKeyOnce<pel::hosts::KeptRowTable<std::uint64_t, 32>>();
}
