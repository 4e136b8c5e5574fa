#pragma once

#include "hostseditor/LargeAllocator.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pel::hosts {

// The rows kept so far by duplicate removal, found by hash: open addressing in
// one word per slot, 1.25 slots per row. A slot holds a kept row's index and a few
// bits of its hash (the tag), so most probes never touch a row's text. With
// 32-bit words the index takes 24 bits (tables of fewer than kMaxRows rows), with
// 64-bit words 32 bits.
template <class Word, int kIndexBits>
class KeptRowTable {
public:
    static constexpr std::size_t kMaxRows = (std::size_t{1} << kIndexBits) - 1;

    explicit KeptRowTable(std::size_t rows)
        : slots_(rows + rows / 4 + 16, Word{0})
    {
    }

    // The kept row that `isSame` accepts among those with this hash, or else
    // none, and then `index` is kept under the hash.
    template <class IsSame>
    std::optional<std::size_t> findOrKeep(std::uint64_t hash, std::size_t index, IsSame isSame)
    {
        const std::size_t n = slots_.size();
        const Word tag = static_cast<Word>(hash >> (64 - kTagBits));
        for (std::size_t slot = slotOf(hash);; slot = slot + 1 == n ? 0 : slot + 1) {
            const Word word = slots_[slot];
            if (word == 0) {
                slots_[slot] = static_cast<Word>(tag << kIndexBits) | static_cast<Word>(index + 1);
                return std::nullopt;
            }
            if ((word >> kIndexBits) == tag) {
                const std::size_t kept = static_cast<std::size_t>(word & kIndexMask) - 1;
                if (isSame(kept))
                    return kept;
            }
        }
    }

    // Asks the processor to fetch the first slot of `hash` ahead of findOrKeep.
    void prefetch(std::uint64_t hash) const { __builtin_prefetch(slots_.data() + slotOf(hash)); }

private:
    std::size_t slotOf(std::uint64_t hash) const
    {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hash)) * slots_.size())
                                        >> 32);
    }

    static constexpr int kTagBits = static_cast<int>(sizeof(Word) * 8) - kIndexBits;
    static constexpr Word kIndexMask = (Word{1} << kIndexBits) - 1;

    std::vector<Word, LargeAllocator<Word>> slots_;
};

} // namespace pel::hosts
