#pragma once

#include "engine/Rule.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pel::app {

// The texts of the rule editor: the rows of the rule list and what the user may
// give a rule.

// Language text of the message that refuses a rule field.
inline constexpr int kRuleFieldRefusedText = 192;

// Whether `field` (an address text, a window title or a window class) can go into
// the rule file: it holds no line break (CR, LF), which would split the rule over
// two entries, and no character 1, which separates a window rule's title from
// its class.
bool isStorableRuleField(std::string_view field);

// A window rule's text: the title, the character 1 and the class.
std::string windowRuleText(std::string_view title, std::string_view className);

// The title and the class of a window rule's text; nothing when it holds no
// character 1. A second character 1 ends the class.
std::optional<std::pair<std::string, std::string>> splitWindowRule(std::string_view text);

// The row label of a rule type: language text number and the blanks after it.
struct RuleLabel {
    int textNumber;
    int blanks;
};
std::optional<RuleLabel> ruleLabel(int ruleType);

// How a row shows the character 1 of a window rule.
inline constexpr std::string_view kShownSeparator = " | ";

// One row per rule: its type's label, then its text. A type without a label
// takes the label of the row above it (none for the first row).
std::vector<std::string> ruleRows(const std::vector<engine::Rule>& rules, const std::function<std::string(int)>& text);

} // namespace pel::app
