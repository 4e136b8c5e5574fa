#include "engine/RuleList.h"

#include "platform/core/AsciiText.h"

#include <algorithm>

namespace pel::engine {

bool addressContains(std::string_view lowerAddress, std::string_view text)
{
    if (lowerAddress.empty())
        return false;
    if (text.empty())
        return true;
    return lowerAddress.find(text) != std::string_view::npos;
}

Result<void> RuleList::CheckText(std::string_view text)
{
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return Error("A rule text cannot hold a line break: \""
                     + std::string(text.substr(0, text.find_first_of("\r\n"))) + "...\" was not stored.");
    return {};
}

Result<void> RuleList::Add(int ruleType, std::string text)
{
    if (auto checked = CheckText(text); !checked)
        return checked;
    rules_.push_back(Rule{ruleType, std::move(text)});
    ++generation_;
    return {};
}

Result<void> RuleList::Set(std::size_t index, int ruleType, std::string text)
{
    if (index >= rules_.size())
        return Error("There is no rule number " + std::to_string(index + 1) + ".");
    if (auto checked = CheckText(text); !checked)
        return checked;
    rules_[index] = Rule{ruleType, std::move(text)};
    ++generation_;
    return {};
}

void RuleList::Remove(std::size_t index)
{
    if (index < rules_.size()) {
        rules_.erase(rules_.begin() + static_cast<std::ptrdiff_t>(index));
        ++generation_;
    }
}

Result<void> RuleList::Assign(std::vector<Rule> rules)
{
    for (const Rule& rule : rules)
        if (auto checked = CheckText(rule.text); !checked)
            return checked;
    rules_ = std::move(rules);
    ++generation_;
    return {};
}

bool RuleList::Matches(int ruleType, std::string_view url) const
{
    const std::string lower = platform::asciiLower(url);
    return std::any_of(rules_.begin(), rules_.end(), [&](const Rule& rule) {
        return rule.RuleType == ruleType && addressContains(lower, rule.text);
    });
}

} // namespace pel::engine
