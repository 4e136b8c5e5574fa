#pragma once

// Search result records and result lists of the quick search.
//
// A record is one string of fields joined by the character with code 1. A
// favourite record holds the title, the address, the folder (ending with the
// path separator) and the record's index in the favourites list; a cache record
// holds six fields, the address second and the others empty. A result list holds
// records from index 0 and is closed by one empty element that is not a result,
// so the number of results is the list's size less one.

#include <string>
#include <string_view>
#include <vector>

namespace pel::search {

inline constexpr char kFieldSeparator = '\x01';

using ResultList = std::vector<std::string>;

// The number of results of a list (its upper bound).
inline std::size_t resultCount(const ResultList& list)
{
    return list.empty() ? 0 : list.size() - 1;
}

// Field `index` of `record`; empty when the record has fewer fields.
std::string_view recordField(std::string_view record, std::size_t index);

// `text` folded to lower case (letters beyond ASCII included) for comparisons
// that ignore letter case.
std::string foldCase(std::string_view text);

// Whether `text`, folded to lower case, contains `foldedNeedle` (already folded).
bool containsFolded(std::string_view text, std::string_view foldedNeedle);

} // namespace pel::search
