// Site dumps (plugins/sitemanager/SiteDumpFormat): the first byte chooses what
// the rest is.
//   'r' (or any byte but 'w'): the bytes of a dump file.
//   'w': values to write, separated by the byte 0x1F: the ten info values (the
//        ninth, Passwords, is taken as the value of a captured password field),
//        then any number of captured fields as triples of name, outer HTML and
//        value (password fields).
//
// Oracles:
// - reading: a file that starts with the UTF-8 byte-order mark is UTF-8 (the
//   mark dropped), every other one Windows-1252, whatever its bytes; a dump
//   reads either as nothing (damaged) or as ten values none of which holds a
//   NUL or the character 1. Where every marker stands once and no value holds
//   a marker of another field, a reference reader written here from the
//   format's description (first start marker, first whole end marker after
//   it) reads the same values, and calls the same dumps damaged;
// - round trip: the values of a readable dump are written again and are
//   either accepted or refused for a value that a marker could misread (see
//   writing);
// - writing: the writer refuses a set of values only when one holds a NUL, the
//   character 1 or, together with the markers around it, a marker text that
//   is not its own start or end; what it accepts reads back unchanged (the
//   memo's line ends as CR LF), both with the plug-in's reader and with a
//   reader written here that takes the first occurrence of every marker in
//   the whole text, as the format's other programs do, whatever the captured
//   fields hold;
// - the file's encoding: the written file is Windows-1252 without the mark
//   whenever every character fits, else the mark and UTF-8; Windows-1252 bytes
//   convert to UTF-8 and back unchanged.

#include "common/strings/Windows1252.h"
#include "fuzz/FuzzCheck.h"
#include "plugins/sitemanager/SiteDumpFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pel::common::Windows1252;
using pel::fuzz::printable;
using pel::siteman::FieldRecord;
using pel::siteman::InfoField;
using pel::siteman::SiteDumpFormat;
using pel::siteman::SiteInfo;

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

// The values that a reader taking the first occurrence of each start marker
// and of each end marker in the whole text finds; nothing when it finds none.
std::optional<SiteInfo> firstOccurrenceRead(std::string_view text)
{
    SiteInfo info;
    for (int n = 1; n <= 10; ++n) {
        const std::size_t from = text.find(startOf(n)), end = text.find(endOf(n));
        if (from == std::string_view::npos || end == std::string_view::npos || end < from + startOf(n).size())
            return std::nullopt;
        info.fields[n - 1] = std::string(text.substr(from + startOf(n).size(), end - from - startOf(n).size()));
    }
    return info;
}

void checkReadsBack(const SiteInfo& written, const SiteDumpFormat::Composed& dump)
{
    const std::optional<std::string> narrow = Windows1252::encode(dump.text);
    FUZZ_CHECK(dump.utf8Only == !narrow.has_value(), printable(dump.text));
    FUZZ_CHECK_EQ(dump.bytes, narrow ? *narrow : std::string(Windows1252::kUtf8Bom) + dump.text);
    FUZZ_CHECK_EQ(SiteDumpFormat::textOfFile(dump.bytes), dump.text);
    const SiteInfo expected = asWritten(written, dump);
    const std::optional<SiteInfo> back = SiteDumpFormat::readInfo(SiteDumpFormat::textOfFile(dump.bytes));
    FUZZ_CHECK(back && *back == expected, "written: " + describe(expected) + "\nread:    " + describe(back));
    const std::optional<SiteInfo> first = firstOccurrenceRead(dump.text);
    FUZZ_CHECK(first == expected, "written: " + describe(expected) + "\nfirst:   " + describe(first));
}

// Whether `value`, between the start and the end marker of field n, forms a
// marker text of any field anywhere but at those two markers.
bool joinsAMarker(const std::string& value, int n)
{
    const std::string stored = startOf(n) + value + endOf(n);
    const std::size_t ownEnd = stored.size() - endOf(n).size();
    for (int m = 1; m <= 10; ++m) {
        for (std::size_t at : occurrences(stored, startOf(m), false))
            if (at != 0)
                return true;
        for (std::size_t at : occurrences(stored, endOf(m), false))
            if (at != ownEnd)
                return true;
    }
    return false;
}

// Whether the writer may refuse these values (as written, see asWritten).
bool refusable(const SiteInfo& values)
{
    for (int n = 1; n <= 10; ++n) {
        const std::string& value = values.fields[n - 1];
        if (holdsSeparator(value) || joinsAMarker(value, n))
            return true;
    }
    return false;
}

void checkReading(std::string_view bytes)
{
    const std::string text = SiteDumpFormat::textOfFile(bytes);
    if (bytes.starts_with(Windows1252::kUtf8Bom)) {
        FUZZ_CHECK_EQ(text, bytes.substr(Windows1252::kUtf8Bom.size()));
    } else {
        FUZZ_CHECK_EQ(text, Windows1252::decode(bytes));
    }
    FUZZ_CHECK(SiteDumpFormat::isUtf8Only(bytes) == bytes.starts_with(Windows1252::kUtf8Bom), printable(bytes));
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
    if (dump)
        checkReadsBack(again, *dump);
    else
        FUZZ_CHECK(refusable(again), "a readable dump's values are refused: " + describe(info));
}

// The text of fuzzer bytes as the plug-in holds it: UTF-8 as it is, other
// bytes read as Windows-1252.
std::string asText(std::string_view bytes)
{
    return Windows1252::isUtf8(bytes) ? std::string(bytes) : Windows1252::decode(bytes);
}

void checkWriting(std::string_view rest)
{
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t sep = rest.find('\x1F', from);
        parts.push_back(asText(rest.substr(from, sep - from)));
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
    FUZZ_CHECK(dump || refusable(expected), "refused: " + describe(expected));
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
    if (!bytes.starts_with(Windows1252::kUtf8Bom))
        FUZZ_CHECK_EQ(Windows1252::decodeMarked(bytes), text);
    FUZZ_CHECK_EQ(Windows1252::decodeMarked(std::string(Windows1252::kUtf8Bom) + std::string(bytes)), bytes);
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
