#include "common/strings/clsResultSet.h"

namespace pel::common {

bool clsResultSet::AddItem(Variant value)
{
    if (Count() >= kMaxCount)
        return false;
    items_.push_back(std::move(value));
    return true;
}

Variant clsResultSet::Item(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return items_[static_cast<std::size_t>(index)];
}

void clsResultSet::Item(int index, Variant value)
{
    if (index < 0 || index >= Count())
        return;
    items_[static_cast<std::size_t>(index)] = std::move(value);
}

void clsResultSet::Clear()
{
    items_.clear();
    items_.shrink_to_fit();
}

int clsResultSet::Count() const
{
    return static_cast<int>(items_.size());
}

bool clsResultSet::RemoveItem(int index)
{
    if (index < 0 || index >= Count())
        return false;
    items_.erase(items_.begin() + index);
    return true;
}

} // namespace pel::common
