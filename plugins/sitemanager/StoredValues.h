#pragma once

#include "platform/browser/Document.h"

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pel::siteman {

// The field values read back from a site dump for filling, in document order.
// Several fields of one name take the stored values of that name one after
// another: a value once taken is marked used.
class StoredValues {
public:
    // The marker that replaces a taken entry in its text form.
    static constexpr char kUsedMarker[] = "%PEL_TAG_USED%";

    // The values of the INPUT, then SELECT, then TEXTAREA fields of a dump page:
    // text, password and text area their value, check box and radio button their
    // checked state ("True"/"False"), single selection its value (or the text of
    // its first selected option), multiple selection its option list.
    static StoredValues fromDocument(const platform::Document& dump);

    void add(std::string name, std::string value);
    void clear() { entries_.clear(); }

    // The first unused value stored for `name` (letter case counts), its date
    // marker expanded at `now`; the entry is then used. Nothing when there is
    // none, or when the value is empty (the entry is used all the same).
    std::optional<std::string> take(const std::string& name, std::time_t now);
    // The first unused value stored for `name`, left unused.
    std::optional<std::string> peek(const std::string& name) const;

    // Text form: "name", the character 1 and the value per entry (used ones the
    // used marker), followed by one empty slot.
    std::vector<std::string> texts() const;

private:
    struct Entry {
        std::string name;
        std::string value;
        bool used = false;
    };
    std::vector<Entry> entries_;
};

} // namespace pel::siteman
