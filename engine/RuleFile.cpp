#include "engine/RuleFile.h"

#include "engine/EngineSettings.h"
#include "engine/RuleList.h"
#include "platform/core/AtomicFile.h"

#include <system_error>

namespace pel::engine {

namespace fs = std::filesystem;

namespace {

// The file's lines: each ends at LF, a CR before it is dropped; text after the
// last LF is a last line of its own.
std::vector<std::string> splitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

Result<std::string> readCapped(const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status))
        return Error("The rule file " + path.string() + " does not exist.");
    if (!fs::is_regular_file(status))
        return Error("The rule file " + path.string() + " is not a regular file.");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxRuleFileBytes)
        return Error("The rule file " + path.string() + " is too large to be read.");
    return platform::readWholeFile(path);
}

} // namespace

fs::path ruleFilePath(const fs::path& programFolder)
{
    return programFolder / kRuleFileName;
}

RuleFileRead readRuleFile(const fs::path& path)
{
    RuleFileRead out;
    Result<std::string> content = readCapped(path);
    if (!content) {
        out.problems.push_back(content.message());
        return out;
    }
    const std::vector<std::string> lines = splitLines(*content);
    // A line that is not a type code is skipped alone, so that one stray line
    // costs one rule at most instead of shifting every rule after it.
    for (std::size_t i = 0; i < lines.size();) {
        const std::size_t lineNumber = i + 1;
        const std::optional<int32_t> type = parseIniLong(lines[i]);
        if (!type) {
            out.problems.push_back("Rule file line " + std::to_string(lineNumber) + ": \"" + lines[i]
                                   + "\" is not a rule type; the line is skipped.");
            ++i;
            continue;
        }
        if (i + 1 >= lines.size()) {
            out.problems.push_back("Rule file line " + std::to_string(lineNumber)
                                   + ": the last rule has no text; it is left out.");
            break;
        }
        out.rules.push_back(Rule{*type, lines[i + 1]});
        i += 2;
    }
    return out;
}

Result<std::string> formatRuleFile(const std::vector<Rule>& rules)
{
    std::string text;
    for (const Rule& rule : rules) {
        if (auto checked = RuleList::CheckText(rule.text); !checked)
            return checked.error();
        text += std::to_string(rule.RuleType);
        text += "\r\n";
        text += rule.text;
        text += "\r\n";
    }
    return text;
}

Result<void> writeRuleFile(const fs::path& path, const std::vector<Rule>& rules)
{
    Result<std::string> text = formatRuleFile(rules);
    if (!text)
        return text.error();
    return platform::writeFileAtomically(path, *text);
}

} // namespace pel::engine
