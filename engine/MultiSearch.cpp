#include "engine/MultiSearch.h"

#include <algorithm>
#include <queue>

namespace pel::engine {

MultiSearch::MultiSearch(const std::vector<std::string>& patterns)
    : patternNext_(patterns.size(), -1)
    , patternCount_(patterns.size())
{
    nodes_.emplace_back();
    for (std::size_t id = 0; id < patterns.size(); ++id) {
        if (patterns[id].empty())
            continue;
        std::int32_t node = 0;
        for (const char ch : patterns[id]) {
            const auto c = static_cast<unsigned char>(ch);
            std::int32_t next = edge(node, c);
            if (next < 0) {
                next = static_cast<std::int32_t>(nodes_.size());
                nodes_.emplace_back();
                auto& edges = nodes_[node].edges;
                edges.insert(std::lower_bound(edges.begin(), edges.end(), std::make_pair(c, std::int32_t{-1})),
                             {c, next});
            }
            node = next;
        }
        patternNext_[id] = nodes_[node].firstPattern;
        nodes_[node].firstPattern = static_cast<std::int32_t>(id);
    }
    link();
}

std::int32_t MultiSearch::edge(std::int32_t node, unsigned char c) const
{
    const auto& edges = nodes_[node].edges;
    const auto it = std::lower_bound(edges.begin(), edges.end(), std::make_pair(c, std::int32_t{-1}));
    return (it != edges.end() && it->first == c) ? it->second : -1;
}

void MultiSearch::link()
{
    // Breadth first, so that every node's failure target is linked before it.
    std::queue<std::int32_t> pending;
    for (const auto& [c, child] : nodes_[0].edges)
        root_[c] = child;
    for (const auto& [c, child] : nodes_[0].edges) {
        nodes_[child].fail = 0;
        pending.push(child);
    }
    while (!pending.empty()) {
        const std::int32_t node = pending.front();
        pending.pop();
        const std::int32_t fail = nodes_[node].fail;
        nodes_[node].nextOutput = nodes_[fail].output;
        nodes_[node].output = nodes_[node].firstPattern >= 0 ? node : nodes_[fail].output;
        for (const auto& [c, child] : nodes_[node].edges) {
            nodes_[child].fail = step(fail, c);
            pending.push(child);
        }
    }
}

} // namespace pel::engine
