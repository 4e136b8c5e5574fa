#pragma once

#include "platform/com/Variant.h"

#include <vector>

namespace pel::common {

using pel::com::Variant;

// A growable, 0-based list of variants with a 16-bit count. Objects are kept by
// reference (a Variant holds its object by reference), every other value by copy.
//
// Indices outside 0 .. Count() - 1 never change the list: Item reads them as an
// Empty variant, Item writes and RemoveItem ignore them (RemoveItem reports false).
class clsResultSet {
public:
    // The count cannot pass this number.
    static constexpr int kMaxCount = 32767;

    // Appends the value at index Count(). Returns false, and leaves the list as it
    // was, when the list already holds kMaxCount items.
    bool AddItem(Variant value);
    // The value at the index; an Empty variant when the index is outside the list.
    Variant Item(int index) const;
    // Replaces the value at the index; nothing happens when the index is outside.
    void Item(int index, Variant value);
    // Removes all items.
    void Clear();
    int Count() const;
    // Removes the item at the index; later items move down one place. Returns false
    // and changes nothing when the index is outside the list.
    bool RemoveItem(int index);

private:
    std::vector<Variant> items_;
};

} // namespace pel::common
