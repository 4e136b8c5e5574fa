#include "plugins/sitemanager/PageFiller.h"

#include "plugins/sitemanager/BrowserFinder.h"
#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/PageCapture.h"
#include "plugins/sitemanager/SiteInfo.h"
#include "plugins/sitemanager/SiteMatcher.h"

#include "platform/browser/Document.h"
#include "platform/core/AsciiText.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace pel::siteman {

using platform::BrowserPtr;
using platform::ElementPtr;

namespace {

const char* const kFieldTags[] = {"INPUT", "SELECT", "TEXTAREA"};

// A stored checked state read as a Boolean; nothing for a text that is none.
std::optional<bool> asBoolean(const std::string& text)
{
    const std::string t = platform::asciiLower(platform::trimmed(text, " "));
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    if (!t.empty() && t.find_first_not_of("-0123456789") == std::string::npos)
        return t.find_first_not_of("-0") != std::string::npos;
    return std::nullopt;
}

// The state of the first pair of an option list whose value is `value`.
bool isOptionSelected(const std::vector<std::string>& pairs, const std::string& value)
{
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i] == value)
            return asBoolean(pairs[i + 1]).value_or(false);
    }
    return false;
}

bool isFillable(const std::string& type)
{
    static constexpr std::string_view kTypes[] = {"text",  "password",   "textarea",       "checkbox",
                                                  "radio", "select-one", "select-multiple"};
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

// Fills one field; whether it found a stored value of its name.
bool fillElement(platform::Element& element, StoredValues& values, std::time_t now)
{
    const std::string type = fieldType(element.type());
    if (type == "text" || type == "password" || type == "textarea") {
        const std::optional<std::string> value = values.take(element.name(), now);
        if (value)
            element.setValue(*value);
        return value.has_value();
    }
    if (type == "checkbox" || type == "radio") {
        const std::optional<std::string> value = values.take(element.name(), now);
        if (value) {
            if (const std::optional<bool> state = asBoolean(*value))
                element.setChecked(*state);
        }
        return value.has_value();
    }
    if (type == "select-one") {
        const std::optional<std::string> value = values.take(element.name(), now);
        if (value)
            element.setValue(*value);
        PageFiller::selectOptionByText(element, value.value_or(std::string()));
        return value.has_value();
    }
    if (type == "select-multiple") {
        const bool stored = values.peek(element.name()).has_value();
        PageFiller::fillMultiSelect(element, values);
        return stored;
    }
    return false;
}

// The fields of a document, INPUT, then SELECT, then TEXTAREA.
std::vector<ElementPtr> fieldsOf(const platform::Document& document)
{
    std::vector<ElementPtr> fields;
    for (const char* tag : kFieldTags) {
        for (ElementPtr& element : document.getElementsByTagName(tag))
            fields.push_back(std::move(element));
    }
    return fields;
}

} // namespace

// One fill of a page: the stored values, the top page's address, the names
// filled so far and the fields seen only in frames that are kept empty.
struct PageFiller::Pass {
    StoredValues& values;
    std::time_t now;
    std::string topUrl;
    std::set<std::string> filled;
    std::vector<std::pair<std::string, std::string>> keptEmpty; // field name, frame origin

    void fillDocument(const platform::Document& document)
    {
        for (const ElementPtr& element : fieldsOf(document)) {
            if (fillElement(*element, values, now))
                filled.insert(element->name());
        }
    }
};

void PageFiller::selectOptionByText(platform::Element& list, const std::string& text)
{
    for (const ElementPtr& option : list.options()) {
        if (option->text() == text) {
            option->setSelected(true);
            return;
        }
    }
}

void PageFiller::fillMultiSelect(platform::Element& list, const StoredValues& values)
{
    const std::optional<std::string> stored = values.peek(list.name());
    if (!stored)
        return;
    const std::vector<std::string> pairs = splitAt(*stored, kOptionSeparator);
    for (const ElementPtr& option : list.options())
        option->setSelected(isOptionSelected(pairs, option->value()));
}

void PageFiller::fillAll(const BrowserPtr& browser, StoredValues& values, std::time_t now)
{
    const platform::DocumentPtr document = browser ? browser->document() : nullptr;
    if (!document)
        return;
    for (const ElementPtr& element : fieldsOf(*document))
        fillElement(*element, values, now);
}

void PageFiller::fillFrames(const BrowserPtr& browser, Pass& pass)
{
    for (const BrowserPtr& frame : BrowserFinder::frames(browser, kMaxEmbeddedObjects)) {
        const platform::DocumentPtr frameDocument = frame->document();
        if (!frameDocument)
            continue;
        if (!SiteMatcher::mayFillFrame(pass.topUrl, frameDocument->url())) {
            // Another site's page: it gets nothing, but what it asks for is noted.
            for (const ElementPtr& element : fieldsOf(*frameDocument)) {
                if (isFillable(fieldType(element->type())))
                    pass.keptEmpty.emplace_back(element->name(), SiteMatcher::originOf(frameDocument->url()));
            }
            continue;
        }
        pass.fillDocument(*frameDocument);
        fillFrames(frame, pass);
    }
}

PageFiller::Withheld PageFiller::fill(const BrowserPtr& top, StoredValues& values, std::time_t now)
{
    const platform::DocumentPtr document = top ? top->document() : nullptr;
    if (!document)
        return {};
    Pass pass{values, now, document->url(), {}, {}};
    try {
        fillFrames(top, pass);
        pass.fillDocument(*document);
    } catch (const platform::BrowserDisconnected&) {
        // the window closed while it was filled
    }
    // A stored field is withheld when the page has it only in frames kept
    // empty: it was filled nowhere and its stored value is still unused.
    Withheld withheld;
    for (const auto& [name, frameOrigin] : pass.keptEmpty) {
        const std::optional<std::string> stored = values.peek(name);
        if (pass.filled.contains(name) || !stored || stored->empty())
            continue;
        if (std::find(withheld.names.begin(), withheld.names.end(), name) == withheld.names.end())
            withheld.names.push_back(name);
        if (std::find(withheld.frameOrigins.begin(), withheld.frameOrigins.end(), frameOrigin)
            == withheld.frameOrigins.end())
            withheld.frameOrigins.push_back(frameOrigin);
    }
    return withheld;
}

} // namespace pel::siteman
