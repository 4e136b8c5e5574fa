#pragma once

#include "engine/Rule.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pel::engine {

// The user's rules (g_Rules), in the order the user made them.
//
// Address rules (allow, disallow, block) match when their text occurs in the
// address written in lower case; the text itself is compared as it is, so a text
// with capital letters never matches. An empty text matches every non-empty
// address. A window rule's text is the window's title, the
// character 1 and its class.
//
// A rule text never holds a line break: the rule file keeps one text per line,
// so such a text would come back as two rules. Add() and Set() refuse it.
class RuleList {
public:
    const std::vector<Rule>& items() const { return rules_; }
    std::size_t size() const { return rules_.size(); }
    bool empty() const { return rules_.empty(); }
    const Rule& operator[](std::size_t index) const { return rules_[index]; }

    // Appends a rule; an Error (and no change) when the text holds CR or LF.
    Result<void> Add(int ruleType, std::string text);
    // Replaces the rule at `index`; an Error when the index is out of range or
    // the text holds a line break.
    Result<void> Set(std::size_t index, int ruleType, std::string text);
    // Removes the rule at `index` (nothing when out of range).
    void Remove(std::size_t index);
    void Clear()
    {
        rules_.clear();
        ++generation_;
    }
    // Replaces the whole list; an Error (and no change) when any text holds a
    // line break.
    Result<void> Assign(std::vector<Rule> rules);

    // Rises with every change of the list, so that users can tell their copy is stale.
    std::uint64_t generation() const { return generation_; }

    // Whether a rule of `ruleType` matches `url`.
    bool Matches(int ruleType, std::string_view url) const;

    // An Error naming the rule when `text` cannot be stored.
    static Result<void> CheckText(std::string_view text);

private:
    std::vector<Rule> rules_;
    std::uint64_t generation_ = 0;
};

// Whether `text` occurs in `lowerAddress` (already in lower case). The empty
// text occurs in every non-empty address.
bool addressContains(std::string_view lowerAddress, std::string_view text);

} // namespace pel::engine
