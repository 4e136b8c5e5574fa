#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pel::engine {

// Finds many patterns in a text in one pass (an Aho-Corasick automaton): the
// cost of a scan is the length of the text plus the number of matches, however
// many patterns there are. Patterns are compared byte for byte; an empty
// pattern is never reported.
class MultiSearch {
public:
    MultiSearch() = default;
    explicit MultiSearch(const std::vector<std::string>& patterns);

    std::size_t patternCount() const { return patternCount_; }

    // Calls `found(patternIndex)` for every occurrence of every pattern in
    // `text` (a pattern that occurs twice is reported twice).
    template <class Found>
    void scan(std::string_view text, Found&& found) const
    {
        if (nodes_.empty())
            return;
        std::int32_t state = 0;
        for (const char c : text) {
            state = step(state, static_cast<unsigned char>(c));
            for (std::int32_t out = nodes_[state].output; out >= 0; out = nodes_[out].nextOutput)
                for (std::int32_t id = nodes_[out].firstPattern; id >= 0; id = patternNext_[id])
                    found(static_cast<std::size_t>(id));
        }
    }

private:
    struct Node {
        std::vector<std::pair<unsigned char, std::int32_t>> edges; // sorted by byte
        std::int32_t fail = 0;
        std::int32_t output = -1;       // this node or the nearest suffix node that ends a pattern
        std::int32_t nextOutput = -1;   // the next suffix node that ends a pattern
        std::int32_t firstPattern = -1; // patterns ending here, chained through patternNext_
    };

    std::int32_t edge(std::int32_t node, unsigned char c) const;
    // The state after `c`: along the failure links to the first node with an
    // edge for `c`, the root's own edges taken from a table.
    std::int32_t step(std::int32_t state, unsigned char c) const
    {
        while (state != 0) {
            const std::int32_t next = edge(state, c);
            if (next >= 0)
                return next;
            state = nodes_[state].fail;
        }
        return root_[c];
    }
    void link();

    std::array<std::int32_t, 256> root_{}; // the root's edge for each byte, 0 for none
    std::vector<Node> nodes_;
    std::vector<std::int32_t> patternNext_;
    std::size_t patternCount_ = 0;
};

} // namespace pel::engine
