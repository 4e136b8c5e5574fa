#pragma once

#include "common/crypto/clsCryptoAPI.h"
#include "testing/TempDir.h"

#include <string>
#include <utility>
#include <vector>

namespace pel::siteman::test {

// A site dump as another program of the format writes it, made here from the
// format's description and not by the site manager's writer: every value
// verbatim (no escaping, in the visible part too) and as the bytes given, so a
// test can write Windows-1252 bytes such as "J\xFCrgen"; lines end with CR LF.
struct ForeignDump {
    std::string title, url, date = "17.12.2026 09:41:00", memo, pageName, style, user, pass, passwords, alias;
    // Captured fields: the name and the outer HTML of each.
    std::vector<std::pair<std::string, std::string>> fields;
    bool withAlias = true;

    std::string text() const
    {
        const auto input = [](const char* name, int n, const std::string& value) {
            const std::string number = std::to_string(n);
            return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"@" + number + "_peltag" + value
                   + "peltag_@" + number + "\">";
        };
        std::string t = "<html><head><title>Tavro Pelmora Ruzazavav, Sitedump</title><base "
                        "href=\"elsewhere.example/PEL\"></head><body bgcolor=\"#F7F4F5\"><p><font face=\"Verdana\" "
                        "size=\"3\">"
                        + title + "<br></font><font face=\"Verdana\" size=\"1\">" + url + "<br>" + date
                        + "</font></p><form method=\"POST\">" + input("PageTitle", 1, title) + " "
                        + input("PageURL", 2, url) + " " + input("Date", 3, date) + input("Memo", 4, memo) + " "
                        + input("PageName", 5, pageName) + " " + input("Style", 6, style) + " " + input("User", 7, user)
                        + " " + input("Pass", 8, pass) + (withAlias ? " " + input("Alias", 10, alias) : std::string())
                        + " <p>\r\n";
        for (const auto& [name, html] : fields)
            t += name + "<br>\r\n" + html + "<br><br>\r\n";
        if (fields.empty())
            t += " <br>No editable fields were found on this page.<br> \r\n";
        t += input("Passwords", 9, passwords) + "\r\n";
        t += "<br><br></p></form> <p><br><br></p></body></html>\r\n";
        return t;
    }

    // Stores the dump, encrypted as site files are, as `name` in the dump
    // folder of `dir`; its full path.
    std::string store(const pel::test::TempDir& dir, const std::string& name) const
    {
        common::clsCryptoAPI crypto;
        dir.write("Dump/" + name, crypto.CryptText(text()));
        return (dir / "Dump" / name).string();
    }
};

} // namespace pel::siteman::test
