#pragma once

#include <string>

namespace pel::engine {

// The kinds of rule (RuleType).
namespace rule_type {
inline constexpr int Allow = 0;    // pop-ups admitted, floating ads left on pages whose address holds the text
inline constexpr int Label = 1;    // shown by the rule editor only; no test uses it
inline constexpr int Disallow = 3; // pop-ups refused on pages whose address holds the text
inline constexpr int Block = 4;    // navigation to an address holding the text is cancelled
inline constexpr int Window = 5;   // window rule: title, the character 1, class
} // namespace rule_type

// The separator of a window rule's title and class.
inline constexpr char kWindowRuleSeparator = '\1';

// One rule of the rule list: a type code and a text.
struct Rule {
    int RuleType = 0;
    std::string text;
    friend bool operator==(const Rule&, const Rule&) = default;
};

} // namespace pel::engine
