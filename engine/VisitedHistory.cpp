/*
 * Keeps a bounded queue of addresses; a repeat of the newest one returns before the size check, so
 * it evicts nothing.
 */
#include "engine/VisitedHistory.h"

namespace pel::engine {

void VisitedHistory::Add(const std::string& address)
{
    if (!items_.empty() && items_.back() == address)
        return;
    if (items_.size() >= kMaxItems)
        items_.pop_front();
    items_.push_back(address);
}

} // namespace pel::engine
