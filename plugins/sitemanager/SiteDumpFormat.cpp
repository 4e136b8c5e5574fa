#include "plugins/sitemanager/SiteDumpFormat.h"

#include <array>

namespace pel::siteman {

namespace {

const char* const kCrLf = "\r\n";
const char* const kMakerAddress = "www.tavro-pelmora.example/PEL";

struct InfoInput {
    InfoField field;
    int marker;
    const char* name;
};

// The hidden inputs of the head line, in the order written (the Passwords input,
// marker 9, has a line of its own after the captured fields).
constexpr std::array<InfoInput, 9> kHeadInputs{{
    {InfoField::PageTitle, 1, "PageTitle"},
    {InfoField::PageURL, 2, "PageURL"},
    {InfoField::Date, 3, "Date"},
    {InfoField::Memo, 4, "Memo"},
    {InfoField::PageName, 5, "PageName"},
    {InfoField::Style, 6, "Style"},
    {InfoField::User, 7, "User"},
    {InfoField::Pass, 8, "Pass"},
    {InfoField::Alias, 10, "Alias"},
}};

// Text shown in the page: markup characters written as character references.
std::string htmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string hiddenInput(const char* name, int marker, std::string_view value)
{
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + SiteDumpFormat::startMarker(marker)
           + SiteDumpFormat::encodeValue(value) + SiteDumpFormat::endMarker(marker) + "\">";
}

std::string headLine(const SiteInfo& info)
{
    std::string line = std::string("<html><head><title>Tavro Pelmora Ruzazavav, Sitedump</title><base href=\"")
                       + kMakerAddress + "\">";
    line += "</head><body bgcolor=\"#F7F4F5\"><p><font face=\"Verdana\" size=\"3\">";
    line += htmlText(info[InfoField::PageTitle]);
    line += "<br></font><font face=\"Verdana\" size=\"1\">";
    line += htmlText(info[InfoField::PageURL]) + "<br>" + htmlText(info[InfoField::Date]);
    line += "</font></p><form method=\"POST\">";
    for (const InfoInput& input : kHeadInputs) {
        // One blank between inputs, but Date and Memo touch.
        if (input.marker != 1 && input.marker != 4)
            line += ' ';
        line += hiddenInput(input.name, input.marker, info[input.field]);
    }
    return line + " <p>";
}

// The outer HTML of a password field with its value in the empty value attribute.
std::string withPasswordValue(std::string html, const std::string& value)
{
    const std::string empty = "value=\"\"";
    const std::string filled = "value=\"" + htmlText(value) + "\"";
    for (std::size_t at = html.find(empty); at != std::string::npos; at = html.find(empty, at + filled.size()))
        html.replace(at, empty.size(), filled);
    return html;
}

bool holdsListSeparator(const SiteInfo& info)
{
    for (const std::string& value : info.fields) {
        if (value.find_first_of(std::string_view("\0\x01", 2)) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

std::string SiteDumpFormat::encodeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string_view rest = value.substr(i);
        if (value[i] == '"')
            out += "&quot;";
        else if (rest.starts_with("&quot;") || rest.starts_with("&amp;"))
            out += "&amp;";
        else
            out += value[i];
    }
    return out;
}

std::string SiteDumpFormat::decodeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const std::string_view rest = value.substr(i);
        if (rest.starts_with("&quot;")) {
            out += '"';
            i += 6;
        } else if (rest.starts_with("&amp;")) {
            out += '&';
            i += 5;
        } else {
            out += value[i++];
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
        body += htmlText(field.name) + "<br>" + kCrLf;
        body += html + "<br><br>" + kCrLf;
        ++result.fieldCount;
    }
    if (!result.passwords.empty())
        result.passwords.pop_back();

    SiteInfo info = given;
    info[InfoField::Passwords] = result.passwords;
    if (holdsListSeparator(info))
        return Error("A value holds a control character (code 0 or 1) that a site file cannot keep.");

    std::string& text = result.text;
    text = headLine(info) + kCrLf + body;
    if (result.fieldCount == 0)
        text += " <br>" + noFieldText + ".<br> " + kCrLf;
    text += hiddenInput("Passwords", 9, info[InfoField::Passwords]) + kCrLf;
    text += std::string("<br><br></p></form> <p><br><br></p></body></html>") + kCrLf;

    const std::optional<SiteInfo> back = readInfo(text);
    if (!back || *back != info)
        return Error("A value holds a marker text of the site file (\"@n_peltag\" or \"peltag_@n\"); the site was not "
                     "saved.");
    return result;
}

std::optional<SiteInfo> SiteDumpFormat::readInfo(std::string_view text)
{
    SiteInfo info;
    for (int n = 1; n <= 10; ++n) {
        const std::string start = startMarker(n);
        const std::size_t from = text.find(start);
        const std::size_t to = text.find(endMarker(n));
        const bool found = from != std::string_view::npos && to != std::string_view::npos;
        if (n == 10 && !found)
            break; // dumps without an alias
        if (!found || to < from + start.size())
            return std::nullopt;
        info.fields[static_cast<std::size_t>(n - 1)] =
            decodeValue(text.substr(from + start.size(), to - from - start.size()));
    }
    return info;
}

} // namespace pel::siteman
