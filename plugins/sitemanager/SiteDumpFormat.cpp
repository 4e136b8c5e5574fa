#include "plugins/sitemanager/SiteDumpFormat.h"

#include "common/strings/Windows1252.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pel::siteman {

using common::Windows1252;

namespace {

const char* const kCrLf = "\r\n";
const char* const kMakerAddress = "www.tavro-pelmora.example/PEL";
constexpr int kFieldCount = 10;
constexpr int kAliasMarker = 10;

// The hidden input names of the info fields, in marker order (1 to 10).
constexpr std::array<const char*, kFieldCount> kFieldNames{
    "PageTitle", "PageURL", "Date", "Memo", "PageName", "Style", "User", "Pass", "Passwords", "Alias",
};

// The markers of the hidden inputs of the head line, in the order written (the
// Passwords input, marker 9, has a line of its own after the captured fields).
constexpr std::array<int, 9> kHeadInputs{1, 2, 3, 4, 5, 6, 7, 8, 10};

// --- markers ---------------------------------------------------------------------

struct Marker {
    bool start = false;
    int n = 0;
    std::size_t length = 0;
};

// The field number written at `at` (decimal, no leading zero, 1 to 10) and how
// many digits it takes; nothing when the digits there are not one.
std::optional<std::pair<int, std::size_t>> fieldNumberAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    const std::string_view digits = text.substr(at, end - at);
    if (digits.empty() || digits.size() > 2 || digits[0] == '0')
        return std::nullopt;
    const int n = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
    if (n > kFieldCount)
        return std::nullopt;
    return std::make_pair(n, digits.size());
}

// The marker that starts at `at`, if one does: "@n_peltag", or "peltag_@n" whose
// number is not followed by a further digit.
std::optional<Marker> markerAt(std::string_view text, std::size_t at)
{
    static constexpr std::string_view kStartTail = "_peltag";
    static constexpr std::string_view kEndHead = "peltag_@";
    if (text[at] == '@') {
        const auto number = fieldNumberAt(text, at + 1);
        if (number && text.substr(at + 1 + number->second).starts_with(kStartTail))
            return Marker{true, number->first, 1 + number->second + kStartTail.size()};
    } else if (text.substr(at).starts_with(kEndHead)) {
        const auto number = fieldNumberAt(text, at + kEndHead.size());
        if (number)
            return Marker{false, number->first, kEndHead.size() + number->second};
    }
    return std::nullopt;
}

// Finds the markers of a dump text, counting the bytes that its searches go
// over. Each field's end marker is searched for once per stretch of the text: a
// search that found nothing is not repeated, and one that found a marker
// further on is remembered, so a text of many start markers without their end
// marker is read in one pass per field, not once per marker.
class MarkerScan {
public:
    explicit MarkerScan(std::string_view text)
        : text_(text)
    {
    }

    // The position of the next marker at or after `from`, and the marker.
    std::optional<std::pair<std::size_t, Marker>> next(std::size_t from)
    {
        for (std::size_t at = text_.find_first_of("@p", from); at != std::string_view::npos;
             at = text_.find_first_of("@p", at + 1)) {
            if (const std::optional<Marker> m = markerAt(text_, at)) {
                searched_ += at - from;
                return std::make_pair(at, *m);
            }
        }
        searched_ += text_.size() - std::min(from, text_.size());
        return std::nullopt;
    }

    // The position of the first whole end marker of field n at or after `from`.
    std::size_t endMarkerFrom(std::size_t from, int n)
    {
        Found& known = ends_[static_cast<std::size_t>(n - 1)];
        if (known.searched && from >= known.from && (known.at == std::string_view::npos || known.at >= from))
            return known.at;
        const std::string end = SiteDumpFormat::endMarker(n);
        std::size_t found = std::string_view::npos;
        for (std::size_t at = text_.find(end, from); at != std::string_view::npos; at = text_.find(end, at + 1)) {
            const std::optional<Marker> m = markerAt(text_, at);
            if (m && !m->start && m->n == n) {
                found = at;
                break;
            }
        }
        searched_ += (found == std::string_view::npos ? text_.size() : found) - std::min(from, text_.size());
        known = {true, from, found};
        return found;
    }

    std::size_t bytesSearched() const { return searched_; }

private:
    struct Found {
        bool searched = false;
        std::size_t from = 0;
        std::size_t at = std::string_view::npos;
    };
    std::string_view text_;
    std::array<Found, kFieldCount> ends_{};
    std::size_t searched_ = 0;
};

bool holdsListSeparator(std::string_view value)
{
    return value.find_first_of(std::string_view("\0\x01", 2)) != std::string_view::npos;
}

// --- writing ---------------------------------------------------------------------

// Text shown in the page: markup characters written as character references, and
// "@" too, so that no marker can stand in the visible part of the page.
std::string pageText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '@': out += "&#64;"; break;
        default: out += c;
        }
    }
    return out;
}

// Captured HTML with every "@" before a digit written as a character reference:
// every marker text has one, so the reader finds no marker in it, and the page
// means the same.
std::string withoutMarkers(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    for (std::size_t at = 0; at < html.size(); ++at) {
        if (html[at] == '@' && at + 1 < html.size() && std::isdigit(static_cast<unsigned char>(html[at + 1])))
            out += "&#64;";
        else
            out += html[at];
    }
    return out;
}

std::string hiddenInput(const char* name, int marker, std::string_view value)
{
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + SiteDumpFormat::startMarker(marker)
           + std::string(value) + SiteDumpFormat::endMarker(marker) + "\">";
}

std::string headLine(const SiteInfo& info)
{
    std::string line = std::string("<html><head><title>Tavro Pelmora Ruzazavav, Sitedump</title><base href=\"")
                       + kMakerAddress + "\">";
    line += "</head><body bgcolor=\"#F7F4F5\"><p><font face=\"Verdana\" size=\"3\">";
    line += pageText(info[InfoField::PageTitle]);
    line += "<br></font><font face=\"Verdana\" size=\"1\">";
    line += pageText(info[InfoField::PageURL]) + "<br>" + pageText(info[InfoField::Date]);
    line += "</font></p><form method=\"POST\">";
    for (const int n : kHeadInputs) {
        // One blank between inputs, but Date and Memo touch.
        if (n != 1 && n != 4)
            line += ' ';
        const auto i = static_cast<std::size_t>(n - 1);
        line += hiddenInput(kFieldNames[i], n, info.fields[i]);
    }
    return line + " <p>";
}

// The outer HTML of a password field with its value in the empty value attribute.
std::string withPasswordValue(std::string html, const std::string& value)
{
    const std::string empty = "value=\"\"";
    const std::string filled = "value=\"" + pageText(value) + "\"";
    for (std::size_t at = html.find(empty); at != std::string::npos; at = html.find(empty, at + filled.size()))
        html.replace(at, empty.size(), filled);
    return html;
}

// Whether a reader that takes the first occurrence of each field's start marker
// and the first occurrence of its end marker in the whole text (as plain
// strings, so "peltag_@1" also stands in "peltag_@10") finds exactly `info`:
// the way the format's other readers see a dump.
bool firstOccurrenceReadsAs(std::string_view text, const SiteInfo& info)
{
    for (int n = 1; n <= kFieldCount; ++n) {
        const std::string start = SiteDumpFormat::startMarker(n);
        const std::size_t from = text.find(start);
        const std::size_t end = text.find(SiteDumpFormat::endMarker(n));
        if (from == std::string_view::npos || end == std::string_view::npos || end < from + start.size())
            return false;
        if (text.substr(from + start.size(), end - from - start.size()) != info.fields[static_cast<std::size_t>(n - 1)])
            return false;
    }
    return true;
}

// The dump text for `info` and the captured fields' lines `body`.
std::string dumpText(const SiteInfo& info, const std::string& body, int fieldCount, const std::string& noFieldText)
{
    std::string text = headLine(info) + kCrLf + body;
    if (fieldCount == 0)
        text += " <br>" + pageText(noFieldText) + ".<br> " + kCrLf;
    text += hiddenInput(kFieldNames[8], 9, info[InfoField::Passwords]) + kCrLf;
    return text + "<br><br></p></form> <p><br><br></p></body></html>" + kCrLf;
}

// Whether every reader of the format, this one and the first-occurrence readers
// of the other programs, reads the dump text `text` as `info`.
bool readsBackAs(std::string_view text, const SiteInfo& info)
{
    const std::optional<SiteInfo> back = SiteDumpFormat::readInfo(text);
    return back && *back == info && firstOccurrenceReadsAs(text, info);
}

// Why the dump for `info` would not read back as it: the first value that a
// site file cannot keep, named by its field.
std::string whyRefused(const SiteInfo& info, const std::string& body, int fieldCount, const std::string& noFieldText)
{
    for (std::size_t i = 0; i < kInfoFieldCount; ++i) {
        if (holdsListSeparator(info.fields[i]))
            return std::string("The value of ") + kFieldNames[i]
                   + " holds a control character (code 0 or 1) that a site file cannot keep; the site was not saved.";
    }
    for (std::size_t i = 0; i < kInfoFieldCount; ++i) {
        const std::string ownEnd = SiteDumpFormat::endMarker(static_cast<int>(i) + 1);
        if (info.fields[i].find(ownEnd) != std::string::npos)
            return std::string("The value of ") + kFieldNames[i] + " holds the text \"" + ownEnd
                   + "\", which ends that value in a site file; the site was not saved.";
        SiteInfo alone;
        alone.fields[i] = info.fields[i];
        if (!readsBackAs(dumpText(alone, body, fieldCount, noFieldText), alone))
            return std::string("The value of ") + kFieldNames[i]
                   + " would join a marker of the site file, and other programs would read the site's values "
                     "differently; the site was not saved.";
    }
    return "The values cannot be kept in a site file as they are; the site was not saved.";
}

// The bytes of the file for a dump text (see the class comment).
std::string fileBytesOf(const std::string& text, bool& utf8Only)
{
    std::optional<std::string> narrow = Windows1252::encode(text);
    utf8Only = !narrow;
    return narrow ? std::move(*narrow) : std::string(Windows1252::kUtf8Bom) + text;
}

} // namespace

std::string SiteDumpFormat::withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += kCrLf;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

Result<SiteDumpFormat::Composed> SiteDumpFormat::compose(const SiteInfo& given, const std::vector<FieldRecord>& fields,
                                                         const std::string& noFieldText)
{
    Composed result;
    std::string body;
    for (const FieldRecord& field : fields) {
        std::string html = field.outerHtml;
        if (field.type == "password") {
            html = withPasswordValue(std::move(html), field.value);
            result.passwords += field.value + ",";
        }
        body += pageText(field.name) + "<br>" + kCrLf;
        body += withoutMarkers(html) + "<br><br>" + kCrLf;
        ++result.fieldCount;
    }
    if (!result.passwords.empty())
        result.passwords.pop_back();

    SiteInfo info = given;
    info[InfoField::Passwords] = result.passwords;
    info[InfoField::Memo] = withCrLf(info[InfoField::Memo]);

    result.text = dumpText(info, body, result.fieldCount, noFieldText);
    result.bytes = fileBytesOf(result.text, result.utf8Only);
    if (!readsBackAs(textOfFile(result.bytes), info))
        return Error(whyRefused(info, body, result.fieldCount, noFieldText));
    return result;
}

std::optional<SiteInfo> SiteDumpFormat::readInfo(std::string_view text)
{
    std::size_t bytesSearched = 0;
    return readInfo(text, bytesSearched);
}

std::optional<SiteInfo> SiteDumpFormat::readInfo(std::string_view text, std::size_t& bytesSearched)
{
    MarkerScan scan(text);
    std::array<std::optional<std::string_view>, kFieldCount> values;
    const auto known = [&](int n) { return values[static_cast<std::size_t>(n - 1)].has_value(); };
    const auto done = [&](std::optional<SiteInfo> result) {
        bytesSearched = scan.bytesSearched();
        return result;
    };
    for (std::size_t at = 0;;) {
        const auto found = scan.next(at);
        if (!found)
            break;
        const auto& [where, marker] = *found;
        at = where + marker.length;
        if (known(marker.n) || (!marker.start && marker.n == kAliasMarker))
            continue; // the first start marker counts; what follows its value is page text
        if (!marker.start)
            return done(std::nullopt); // an end marker before the start of its field
        const std::size_t end = scan.endMarkerFrom(at, marker.n);
        if (end == std::string_view::npos) {
            if (marker.n == kAliasMarker)
                continue; // dumps without an alias
            return done(std::nullopt);
        }
        const std::string_view value = text.substr(at, end - at);
        if (holdsListSeparator(value))
            return done(std::nullopt);
        values[static_cast<std::size_t>(marker.n - 1)] = value;
        at = end + endMarker(marker.n).size();
    }
    SiteInfo info;
    for (int n = 1; n <= kFieldCount; ++n) {
        if (!known(n) && n != kAliasMarker)
            return done(std::nullopt);
        if (known(n))
            info.fields[static_cast<std::size_t>(n - 1)] = std::string(*values[static_cast<std::size_t>(n - 1)]);
    }
    return done(info);
}

std::string SiteDumpFormat::textOfFile(std::string_view bytes)
{
    return Windows1252::decodeMarked(bytes);
}

bool SiteDumpFormat::isUtf8Only(std::string_view bytes)
{
    return bytes.starts_with(Windows1252::kUtf8Bom);
}

} // namespace pel::siteman
