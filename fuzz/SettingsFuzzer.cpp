// Settings files (common/settings/ProfileFile): a file of any bytes, then a few
// writes of names and values of any bytes.
//
// Oracle: a reference model of the file layout, written here from the documented
// rules (first section of a name counts, first entry in it counts, blanks and one
// pair of quotes dropped, ASCII letters compared without case). Before and after
// every write, each entry of the model must read back as the model says; a write
// that the rules refuse must fail and leave the file byte for byte; an accepted
// write must make its entry read back the value written and leave every other
// entry as it was.

#include "common/settings/ProfileFile.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace {

using pel::fuzz::printable;

constexpr std::size_t kReadLimit = 1 << 20;

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string foldAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return out;
}

std::string unquoted(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// (folded section, folded entry) -> value as a read returns it.
using Model = std::map<std::pair<std::string, std::string>, std::string>;

Model modelOf(std::string_view content)
{
    Model model;
    std::map<std::string, bool> sectionsSeen;
    std::string current;
    bool counting = false; // inside the first section of its name
    bool firstLine = true;
    while (!content.empty()) {
        std::size_t lf = content.find('\n');
        std::string_view line = content.substr(0, lf);
        content = lf == std::string_view::npos ? std::string_view() : content.substr(lf + 1);
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view header = line;
        if (firstLine && header.starts_with("\xEF\xBB\xBF"))
            header.remove_prefix(3);
        firstLine = false;
        header = trimBlanks(header);
        if (!header.empty() && header.front() == '[') {
            std::string_view name = header.substr(1);
            name = trimBlanks(name.substr(0, name.find(']')));
            current = foldAscii(name);
            counting = !sectionsSeen[current];
            sectionsSeen[current] = true;
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!counting || eq == std::string_view::npos)
            continue;
        const std::string entry = foldAscii(trimBlanks(line.substr(0, eq)));
        model.emplace(std::make_pair(current, entry), unquoted(trimBlanks(line.substr(eq + 1))));
    }
    return model;
}

bool refusedByRules(std::string_view section, std::string_view entry, std::string_view value)
{
    const auto breaks = [](std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; };
    const std::string_view s = trimBlanks(section), e = trimBlanks(entry);
    return s.empty() || e.empty() || breaks(section) || breaks(entry) || breaks(value) || section.find(']') != s.npos
           || entry.find('=') != e.npos || e.front() == '[';
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The read of an entry that the model holds. Names are passed with the spelling
// the model folded them to; a read is case-blind, so that is a fair test.
void checkReadsMatch(const Model& model, const std::filesystem::path& file, const std::string& content)
{
    for (const auto& [key, value] : model) {
        const std::string got = pel::common::readProfileString(key.first, key.second, "\x01none", file, kReadLimit);
        if (key.first.empty() || key.second.empty())
            continue; // empty names always read the default
        FUZZ_CHECK(got == value, "entry [" + printable(key.first) + "] " + printable(key.second) + "\nread:  \""
                                     + printable(got) + "\"\nmodel: \"" + printable(value) + "\"\nfile:  \""
                                     + printable(content) + "\"");
    }
}

// A cut read is a prefix of the whole value, no longer than the limit.
void checkCutRead(const std::string& section, const std::string& entry, const std::filesystem::path& file,
                  std::size_t limit)
{
    const std::string whole = pel::common::readProfileString(section, entry, "", file, kReadLimit);
    const std::string cut = pel::common::readProfileString(section, entry, "", file, limit);
    FUZZ_CHECK(cut.size() <= limit && whole.starts_with(cut),
               "limit " + std::to_string(limit) + ": \"" + printable(cut) + "\" of \"" + printable(whole) + "\"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto& workspace = pel::fuzz::FuzzWorkspace::instance();
    FuzzedDataProvider in(data, size);
    const std::string initial = in.ConsumeRandomLengthString(4096);
    const std::filesystem::path file = workspace.write("pel.ini", initial);

    std::string content = initial;
    Model model = modelOf(content);
    checkReadsMatch(model, file, content);

    for (int step = 0; step < 4 && in.remaining_bytes() > 0; ++step) {
        const std::string section = in.ConsumeRandomLengthString(64);
        const std::string entry = in.ConsumeRandomLengthString(64);
        const std::string value = in.ConsumeRandomLengthString(256);
        const bool written = pel::common::writeProfileString(section, entry, value, file, 0600);
        const std::string after = readFile(file);
        if (refusedByRules(section, entry, value)) {
            FUZZ_CHECK(!written && after == content, "a refused write changed the file: [" + printable(section) + "] "
                                                         + printable(entry) + "=" + printable(value));
            continue;
        }
        FUZZ_CHECK(written, "write failed: [" + printable(section) + "] " + printable(entry) + "=" + printable(value));
        Model expected = model;
        expected[{foldAscii(trimBlanks(section)), foldAscii(trimBlanks(entry))}] = unquoted(trimBlanks(value));
        model = modelOf(after);
        FUZZ_CHECK(model == expected, "the write of [" + printable(section) + "] " + printable(entry) + "="
                                          + printable(value) + " changed other entries\nbefore: \"" + printable(content)
                                          + "\"\nafter:  \"" + printable(after) + "\"");
        content = after;
        checkReadsMatch(model, file, content);
        checkCutRead(section, entry, file, in.ConsumeIntegralInRange<std::size_t>(0, 300));
    }
    return 0;
}
