#pragma once

#include "plugins/sitemanager/FieldRecord.h"

#include "platform/browser/Browser.h"

#include <string>
#include <vector>

namespace pel::siteman {

// Turns the editable fields of a page into field records: text and password
// inputs (widened to at least 15 characters and size 10 on the live page first),
// check boxes, radio buttons (their checked state), single and multiple
// selection lists (a multiple one's option list) and text areas. Hidden inputs,
// buttons, images and files are not fields.
class PageCapture {
public:
    // Frames examined per document, in document order.
    static constexpr std::size_t kMaxEmbeddedObjects = 200;

    // The fields of every frame (each frame's own before those of its frames),
    // then those of the top page.
    static std::vector<FieldRecord> capture(const platform::BrowserPtr& top);
    // Appends the fields of the frames of `browser`'s page, depth first.
    static void collectFrames(const platform::BrowserPtr& browser, std::vector<FieldRecord>& out);
    // Appends the fields of `browser`'s own page: all INPUT, then SELECT, then TEXTAREA.
    static void collectAll(const platform::BrowserPtr& browser, std::vector<FieldRecord>& out);

    // For each option in order: its value, the character 2, "True" or "False"
    // for its selected state, and the character 2; the last one dropped.
    static std::string optionList(const platform::Element& select);
};

inline constexpr char kOptionSeparator = '\x02';

// "True" or "False".
inline const char* boolText(bool value)
{
    return value ? "True" : "False";
}

} // namespace pel::siteman
