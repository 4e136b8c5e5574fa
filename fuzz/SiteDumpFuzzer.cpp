// Site dumps (plugins/sitemanager/SiteDumpFormat): the first byte chooses what
// the rest is.
//   'r' (or any byte but 'w'): the bytes of a dump file.
//   'w': values to write, separated by the byte 0x1F: the ten info values (the
//        ninth, Passwords, is taken as the value of a captured password field),
//        then any number of captured fields as triples of name, outer HTML and
//        value (password fields).
//
// Oracles:
// - reading: a dump reads either as nothing (damaged) or as ten values none of
//   which holds a NUL or the character 1. Where every marker stands once and no
//   value holds a marker of another field, a reference reader written here from
//   the format's description (first start marker, first whole end marker after
//   it) reads the same values, and calls the same dumps damaged;
// - round trip: the values of a readable dump are written again and must be
//   accepted (a value read never holds its own end marker), and the written
//   file reads back as the same values (the memo's line ends as CR LF);
// - writing: the writer refuses a set of values exactly when one holds a NUL,
//   the character 1 or its own whole end marker ("peltag_@n" not followed by a
//   digit), and what it accepts reads back unchanged, whatever the captured
//   fields hold;
// - the file's encoding: the written bytes read back as the written text, and
//   Windows-1252 bytes convert to UTF-8 and back unchanged.

#include "fuzz/FuzzCheck.h"
#include "plugins/sitemanager/SiteDumpFormat.h"
#include "common/strings/Windows1252.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pel::fuzz::printable;
using pel::siteman::FieldRecord;
using pel::siteman::InfoField;
using pel::siteman::SiteDumpFormat;
using pel::siteman::SiteInfo;
using pel::common::Windows1252;

std::string startOf(int n)
{
    return "@" + std::to_string(n) + "_peltag";
}
std::string endOf(int n)
{
    return "peltag_@" + std::to_string(n);
}

// Every position of `needle` in `text`, overlapping ones included; an end marker
// counts only where no further digit follows it.
std::vector<std::size_t> occurrences(std::string_view text, const std::string& needle, bool whole)
{
    std::vector<std::size_t> at;
    for (std::size_t i = text.find(needle); i != std::string_view::npos; i = text.find(needle, i + 1)) {
        const std::size_t after = i + needle.size();
        if (!whole || after >= text.size() || !std::isdigit(static_cast<unsigned char>(text[after])))
            at.push_back(i);
    }
    return at;
}

bool holdsSeparator(std::string_view value)
{
    return value.find_first_of(std::string_view("\0\x01", 2)) != std::string_view::npos;
}

// Whether `text` holds a marker of any field.
bool holdsAnyMarker(std::string_view text)
{
    for (int n = 1; n <= 10; ++n)
        if (!occurrences(text, startOf(n), false).empty() || !occurrences(text, endOf(n), true).empty())
            return true;
    return false;
}

struct Reference {
    bool applies = false; // every marker once, no value holding a marker
    std::optional<SiteInfo> info;
};

// The reader of the format's description, where it is unambiguous.
Reference referenceRead(std::string_view text)
{
    Reference ref;
    std::array<std::pair<std::size_t, std::size_t>, 10> spans{}; // value start, value end
    std::array<bool, 10> present{};
    std::vector<std::pair<std::size_t, std::size_t>> tokens; // every marker text: start, end
    for (int n = 1; n <= 10; ++n) {
        const auto starts = occurrences(text, startOf(n), false);
        const auto ends = occurrences(text, endOf(n), true);
        if (starts.size() > 1 || ends.size() > 1)
            return ref;
        for (std::size_t at : starts)
            tokens.emplace_back(at, at + startOf(n).size());
        for (std::size_t at : ends)
            tokens.emplace_back(at, at + endOf(n).size());
    }
    // Marker texts that share characters ("@2_peltag_@1") read one way or the
    // other: the description does not say which.
    std::sort(tokens.begin(), tokens.end());
    for (std::size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].first < tokens[i - 1].second)
            return ref;
    for (int n = 1; n <= 10; ++n) {
        const auto starts = occurrences(text, startOf(n), false);
        const auto ends = occurrences(text, endOf(n), true);
        if (starts.size() == 1 && ends.size() == 1) {
            present[n - 1] = true;
            spans[n - 1] = {starts[0] + startOf(n).size(), ends[0]};
        } else if (n != 10) {
            ref.applies = true; // a missing marker: damaged
            return ref;
        }
    }
    for (int n = 1; n <= 10; ++n) {
        if (!present[n - 1])
            continue;
        const auto [from, to] = spans[n - 1];
        if (to < from) {
            ref.applies = n != 10;
            return ref; // an end before its start
        }
        if (holdsAnyMarker(text.substr(from, to - from)))
            return ref;
    }
    ref.applies = true;
    SiteInfo info;
    for (int n = 1; n <= 10; ++n) {
        if (!present[n - 1])
            continue;
        const auto [from, to] = spans[n - 1];
        const std::string_view value = text.substr(from, to - from);
        if (holdsSeparator(value))
            return ref; // damaged
        info.fields[n - 1] = std::string(value);
    }
    ref.info = info;
    return ref;
}

std::string describe(const std::optional<SiteInfo>& info)
{
    if (!info)
        return "(damaged)";
    std::string out;
    for (const std::string& f : info->fields)
        out += "[" + printable(f) + "]";
    return out;
}

// Writes `info` with `fields`; the composed dump, or nothing when refused.
std::optional<SiteDumpFormat::Composed> compose(const SiteInfo& info, const std::vector<FieldRecord>& fields)
{
    auto composed = SiteDumpFormat::compose(info, fields, "No fields");
    if (!composed)
        return std::nullopt;
    return *composed;
}

// The values as the written file must read back.
SiteInfo asWritten(SiteInfo info, const SiteDumpFormat::Composed& dump)
{
    info[InfoField::Memo] = SiteDumpFormat::withCrLf(info[InfoField::Memo]);
    info[InfoField::Passwords] = dump.passwords;
    return info;
}

void checkReadsBack(const SiteInfo& written, const SiteDumpFormat::Composed& dump)
{
    FUZZ_CHECK_EQ(SiteDumpFormat::textOfFile(dump.bytes), dump.text);
    const std::optional<SiteInfo> back = SiteDumpFormat::readInfo(SiteDumpFormat::textOfFile(dump.bytes));
    FUZZ_CHECK(back && *back == asWritten(written, dump),
               "written: " + describe(asWritten(written, dump)) + "\nread:    " + describe(back));
}

void checkReading(std::string_view bytes)
{
    const std::string text = SiteDumpFormat::textOfFile(bytes);
    FUZZ_CHECK(Windows1252::isUtf8(text), printable(text));
    const std::optional<SiteInfo> info = SiteDumpFormat::readInfo(text);
    if (info)
        for (const std::string& value : info->fields)
            FUZZ_CHECK(!holdsSeparator(value), describe(info));

    const Reference ref = referenceRead(text);
    if (ref.applies)
        FUZZ_CHECK(ref.info == info, "reference: " + describe(ref.info) + "\nread:      " + describe(info));

    if (!info)
        return;
    SiteInfo again = *info;
    const std::vector<FieldRecord> fields{
        {"<input type=\"password\" value=\"\">", "pw", "password", again[InfoField::Passwords]}};
    const std::optional<SiteDumpFormat::Composed> dump = compose(again, fields);
    FUZZ_CHECK(dump.has_value(), "a readable dump's values are refused: " + describe(info));
    checkReadsBack(again, *dump);
}

bool holdsOwnEndMarker(std::string_view value, int n)
{
    return !occurrences(value, endOf(n), true).empty();
}

void checkWriting(std::string_view rest)
{
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t sep = rest.find('\x1F', from);
        // The plug-in holds UTF-8: bytes that are none read as Windows-1252.
        parts.push_back(Windows1252::readStored(rest.substr(from, sep - from)));
        if (sep == std::string_view::npos)
            break;
        from = sep + 1;
    }
    parts.resize(std::max<std::size_t>(parts.size(), 10));

    SiteInfo info;
    for (std::size_t i = 0; i < 10; ++i)
        info.fields[i] = parts[i];
    std::vector<FieldRecord> fields;
    if (!info[InfoField::Passwords].empty())
        fields.push_back(
            {"<input type=\"password\" name=\"p\" value=\"\">", "p", "password", info[InfoField::Passwords]});
    for (std::size_t i = 10; i + 2 < parts.size(); i += 3)
        fields.push_back({parts[i + 1], parts[i], "password", parts[i + 2]});

    const std::optional<SiteDumpFormat::Composed> dump = compose(info, fields);
    SiteInfo expected = info;
    expected[InfoField::Memo] = SiteDumpFormat::withCrLf(expected[InfoField::Memo]);
    std::string passwords;
    for (const FieldRecord& f : fields)
        passwords += f.value + ",";
    if (!passwords.empty())
        passwords.pop_back();
    expected[InfoField::Passwords] = passwords;
    bool refusable = false;
    for (int n = 1; n <= 10; ++n) {
        const std::string& value = expected.fields[n - 1];
        refusable = refusable || holdsSeparator(value) || holdsOwnEndMarker(value, n);
    }
    FUZZ_CHECK(dump.has_value() != refusable, std::string(dump ? "accepted: " : "refused: ") + describe(expected));
    if (dump)
        checkReadsBack(info, *dump);
}

void checkEncoding(std::string_view bytes)
{
    const std::string text = Windows1252::decode(bytes);
    FUZZ_CHECK(Windows1252::isUtf8(text), printable(text));
    const std::optional<std::string> back = Windows1252::encode(text);
    FUZZ_CHECK(back.has_value(), printable(text));
    FUZZ_CHECK_EQ(*back, bytes);
    if (Windows1252::isUtf8(bytes))
        FUZZ_CHECK_EQ(Windows1252::readStored(bytes), bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view rest = input.substr(1);
    checkEncoding(rest);
    if (input[0] == 'w')
        checkWriting(rest);
    else
        checkReading(rest);
    return 0;
}
