#pragma once

#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/SiteInfo.h"

#include "platform/core/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pel::siteman {

// The text of a site dump: an HTML page that shows the captured fields of a web
// page and carries the ten info fields in hidden inputs, each between its start
// marker "@n_peltag" and its end marker "peltag_@n" (n = 1 .. 10, field 9 being
// the values of the page's password fields). Readers find the info fields by
// these markers alone, without an HTML parser. Lines end with CR LF.
//
// Info values are written as they are, except that a double quote becomes
// "&quot;" (and an "&" that would read as one of the two escapes "&quot;" or
// "&amp;" becomes "&amp;"), so that a value cannot end its attribute; the reader
// undoes exactly these two escapes. A value that the format cannot hold (a NUL
// or the character 1, which the site lists use as separators, or a marker text
// that would be found before the real one) is refused: compose() reads its own
// result back and only hands out a text that reads back unchanged.
class SiteDumpFormat {
public:
    struct Composed {
        std::string text;
        int fieldCount = 0;    // captured fields written
        std::string passwords; // the values of the password fields, joined by ","
    };

    // The dump text for the info fields (all but Passwords, which is built from
    // the password fields of `fields`) and the captured fields, in capture order.
    // `noFieldText` is the language text shown when no field was captured.
    // An Error that says why when a value is refused.
    static Result<Composed> compose(const SiteInfo& info, const std::vector<FieldRecord>& fields,
                                    const std::string& noFieldText);

    // The info fields of a dump text; nothing when a marker of fields 1 to 9 is
    // missing or an end marker stands before its start marker. Field 10 (Alias)
    // is empty when either of its markers is missing.
    static std::optional<SiteInfo> readInfo(std::string_view text);

    // The escapes of info values (see above).
    static std::string encodeValue(std::string_view value);
    static std::string decodeValue(std::string_view value);

    static std::string startMarker(int n) { return "@" + std::to_string(n) + "_peltag"; }
    static std::string endMarker(int n) { return "peltag_@" + std::to_string(n); }
};

} // namespace pel::siteman
