#pragma once

#include <string>
#include <string_view>

namespace pel::siteman {

// One captured page field: its outer HTML, name, type (fieldType() of the one
// the page reports) and value part, joined by the character 1 in its text
// form. The value part of a radio button is its checked state ("True"/"False"), that of a
// multi-selection list its option list (see OptionList.h).
struct FieldRecord {
    std::string outerHtml;
    std::string name;
    std::string type;
    std::string value;

    std::string text() const;
    // The four parts of a record text; missing parts stay empty.
    static FieldRecord fromText(std::string_view text);

    friend bool operator==(const FieldRecord&, const FieldRecord&) = default;
};

inline constexpr char kFieldSeparator = '\x01';

// The type of a page field as capture, matching and filling know it: the type
// the page reports, in lower case, where the newer single-line fields
// ("email", "tel", "search", "url", "number", "date", "time",
// "datetime-local", "month", "week" and "color") are text fields ("text"), as
// the browsers of the format's first programs reported them.
std::string fieldType(std::string_view reported);

} // namespace pel::siteman
