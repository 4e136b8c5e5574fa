/*
 * Joins, splits and labels rule texts. splitWindowRule undoes windowRuleText as long as neither
 * field holds the separator, which isStorableRuleField can check beforehand. ruleRows combines
 * ruleLabel with the caller's text lookup to make the rows for display.
 */
#include "app/RuleText.h"

namespace pel::app {

bool isStorableRuleField(std::string_view field)
{
    return field.find_first_of(std::string_view("\r\n\1", 3)) == std::string_view::npos;
}

std::string windowRuleText(std::string_view title, std::string_view className)
{
    std::string text(title);
    text += engine::kWindowRuleSeparator;
    text += className;
    return text;
}

std::optional<std::pair<std::string, std::string>> splitWindowRule(std::string_view text)
{
    const std::size_t first = text.find(engine::kWindowRuleSeparator);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(first + 1);
    // For "T\1C\1x", first is 1 and rest is "C\1x", which is cut at 1 to "C". Without a second
    // separator find returns npos, and substr keeps all of rest.
    return std::pair{std::string(text.substr(0, first)),
                     std::string(rest.substr(0, rest.find(engine::kWindowRuleSeparator)))};
}

std::optional<RuleLabel> ruleLabel(int ruleType)
{
    namespace t = engine::rule_type;
    switch (ruleType) {
    case t::Label: return RuleLabel{52, 2};
    case t::Allow: return RuleLabel{53, 3};
    case t::Disallow: return RuleLabel{54, 2};
    case t::Block: return RuleLabel{115, 2};
    case t::Window: return RuleLabel{150, 2};
    default: return std::nullopt;
    }
}

std::vector<std::string> ruleRows(const std::vector<engine::Rule>& rules, const std::function<std::string(int)>& text)
{
    std::vector<std::string> rows;
    rows.reserve(rules.size());
    // Lives outside the loop so that a type without a label finds the previous one still in it.
    std::string label;
    for (const engine::Rule& rule : rules) {
        if (const std::optional<RuleLabel> l = ruleLabel(rule.RuleType))
            label = text(l->textNumber) + std::string(static_cast<std::size_t>(l->blanks), ' ');
        std::string row = label;
        for (char c : rule.text) {
            if (c == engine::kWindowRuleSeparator)
                row += kShownSeparator;
            else
                row += c;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace pel::app
