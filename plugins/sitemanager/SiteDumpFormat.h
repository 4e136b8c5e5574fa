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
// Info values are stored verbatim between their markers, without any escaping,
// as every reader of the format expects; a multi-line value (the memo) is
// stored with CR LF line ends and read back with whatever line ends the file
// holds. A value that the format cannot hold is refused, with a message that
// names its field: a NUL or the character 1 (the separators of the site
// lists), and any value that would make a reader of the format read another
// value than the one stored. compose() reads the text that it would write with
// this program's reader and with a reader that takes the first occurrence of
// each start marker and of each end marker in the whole text (the way the
// format's other readers find the fields), and hands out only a text that both
// read back unchanged. A value that only looks like a marker is kept.
//
// This program's reader takes the first start marker of each field and its
// value up to the next whole end marker of that field ("peltag_@1" is not the
// start of "peltag_@10"); the text inside a value is not searched for other
// markers. A dump is damaged, and reads as nothing, when a start marker of
// fields 1 to 9 has no end marker after it, when an end marker stands before
// the start marker of its field, or when a value holds a NUL or the character 1.
//
// Encoding: the text is held as UTF-8. A file is written in Windows-1252, as
// the format's other readers expect, whenever every character fits; otherwise
// in UTF-8 with the UTF-8 byte-order mark (EF BB BF) at the very start of the
// file, before the page's markup where no reader of the fields looks: a file
// for this program only. A file that starts with the byte-order mark is read
// as UTF-8; every other file is read as Windows-1252, whatever its bytes look
// like (a file written as UTF-8 without the mark by an earlier version reads
// with its letters beyond ASCII as Windows-1252 characters).
class SiteDumpFormat {
public:
    struct Composed {
        std::string text;      // the dump text, UTF-8
        std::string bytes;     // the bytes of the file
        bool utf8Only = false; // the file is in UTF-8: other readers of the format misread it
        int fieldCount = 0;    // captured fields written
        std::string passwords; // the values of the password fields, joined by ","
    };

    // The dump for the info fields (all but Passwords, which is built from the
    // password fields of `fields`) and the captured fields, in capture order.
    // `noFieldText` is the language text shown when no field was captured.
    // An Error that says why when a value is refused.
    static Result<Composed> compose(const SiteInfo& info, const std::vector<FieldRecord>& fields,
                                    const std::string& noFieldText);

    // The info fields of a dump text; nothing when the dump is damaged (see
    // above). Field 10 (Alias) is empty when either of its markers is missing.
    static std::optional<SiteInfo> readInfo(std::string_view text);
    // The same, and how many bytes of the text its searches went over: at most
    // a small multiple of the text's length, whatever the text holds (a dump
    // from outside may hold any number of markers).
    static std::optional<SiteInfo> readInfo(std::string_view text, std::size_t& bytesSearched);

    // The text of a dump file's bytes (see Encoding above).
    static std::string textOfFile(std::string_view bytes);
    // Whether a dump file's bytes start with the UTF-8 byte-order mark: a dump
    // for this program only.
    static bool isUtf8Only(std::string_view bytes);
    // A multi-line value with CR LF line ends (CR LF, CR and LF alike).
    static std::string withCrLf(std::string_view text);

    static std::string startMarker(int n) { return "@" + std::to_string(n) + "_peltag"; }
    static std::string endMarker(int n) { return "peltag_@" + std::to_string(n); }
};

} // namespace pel::siteman
