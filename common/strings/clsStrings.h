#pragma once

#include <string>
#include <string_view>

namespace pel::common {

// Text functions. Comparisons are exact (case-sensitive) unless said otherwise;
// "without regard to case" folds ASCII letters only.
class clsStrings {
public:
    // The text of `s` before the first occurrence of `sFind`; all of `s` when
    // `sFind` does not occur (or is empty).
    std::string LeftOf(std::string_view s, std::string_view sFind) const;
    // The text of `s` after the first occurrence of `sFind`; all of `s` when absent.
    std::string RightOf(std::string_view s, std::string_view sFind) const;
    // As RightOf, but the empty string when `sFind` does not occur.
    std::string LCutI(std::string_view s, std::string_view sFind) const;
    // Reads a value from a delimited list. The last character of `sId` is the
    // delimiter, the rest is the key. The key is looked up without regard to case;
    // only its first occurrence counts, and only when it stands at the start of `s`
    // or right after a delimiter. The value runs from the key to the next delimiter
    // (or the end) and is trimmed of blanks; a missing key or an empty value gives
    // `sDefault`. Example: ValOf("user=;", "id=4;User= bob ;", "") is "bob".
    std::string ValOf(std::string_view sId, std::string_view s, std::string_view sDefault) const;
    // Replaces every occurrence of `sOld` by `sNew`. When `sNew` is shorter than
    // `sOld` the search starts again from the beginning after each replacement
    // (so "aaa", "aa", "a" gives "a"); otherwise one pass from left to right, which
    // always ends even when `sNew` contains `sOld`. An empty `sOld` changes nothing.
    std::string RepAll(std::string_view sStr, std::string_view sOld, std::string_view sNew) const;
};

} // namespace pel::common
