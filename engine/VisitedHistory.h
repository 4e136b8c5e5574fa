#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace pel::engine {

// The addresses the browsers went to (moHistory), oldest first: at most
// kMaxItems, no address twice in a row (compared with regard to case).
class VisitedHistory {
public:
    static constexpr std::size_t kMaxItems = 50;

    // Appends `address` unless it is the last one; the oldest goes when the
    // list is full.
    void Add(const std::string& address);
    const std::deque<std::string>& Items() const { return items_; }

private:
    std::deque<std::string> items_;
};

} // namespace pel::engine
