#pragma once

#include "engine/Rule.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace pel::engine {

// The rule file "PEL_Enabled.pel" of the program folder: two lines per rule,
// the type code in decimal and the text, each line ended by CR LF, no header and
// no end marker. A line ended by LF alone is read as well, and a last line
// without its line end is kept.
inline constexpr const char* kRuleFileName = "PEL_Enabled.pel";
// The largest rule file that is read.
inline constexpr std::uintmax_t kMaxRuleFileBytes = 4 * 1024 * 1024;

// What a read gave: the rules that could be read, and one readable line per
// problem (a missing or unreadable file, a type that is not a number, a rule
// without its text). A missing file is a problem with an empty list.
struct RuleFileRead {
    std::vector<Rule> rules;
    std::vector<std::string> problems;
};

std::filesystem::path ruleFilePath(const std::filesystem::path& programFolder);

// Reads the file. Never fails outward: what cannot be read is left out and
// named in `problems`.
RuleFileRead readRuleFile(const std::filesystem::path& path);
// The file's text for `rules`; an Error when a text holds a line break.
Result<std::string> formatRuleFile(const std::vector<Rule>& rules);
// Replaces the file atomically with `rules`; on an Error the old file is left
// as it was.
Result<void> writeRuleFile(const std::filesystem::path& path, const std::vector<Rule>& rules);

} // namespace pel::engine
