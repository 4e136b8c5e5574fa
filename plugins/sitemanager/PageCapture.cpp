#include "plugins/sitemanager/PageCapture.h"

#include "plugins/sitemanager/BrowserFinder.h"

#include "platform/browser/Document.h"

#include <optional>

namespace pel::siteman {

using platform::BrowserPtr;
using platform::ElementPtr;

namespace {

constexpr int kMinMaxLength = 15;
constexpr int kMinSize = 10;
const char* const kFieldTags[] = {"INPUT", "SELECT", "TEXTAREA"};

// The value part of a field record; nothing for elements that are no fields.
std::optional<std::string> valuePart(platform::Element& element, const std::string& type)
{
    if (type == "text" || type == "password") {
        if (element.maxLength() < kMinMaxLength)
            element.setMaxLength(kMinMaxLength);
        if (element.size() < kMinSize)
            element.setSize(kMinSize);
        return element.value();
    }
    if (type == "checkbox" || type == "select-one" || type == "textarea")
        return element.value();
    if (type == "radio")
        return std::string(boolText(element.checked()));
    if (type == "select-multiple")
        return PageCapture::optionList(element);
    return std::nullopt;
}

} // namespace

std::string PageCapture::optionList(const platform::Element& select)
{
    std::string list;
    for (const ElementPtr& option : select.options())
        list += option->value() + kOptionSeparator + boolText(option->selected()) + kOptionSeparator;
    if (!list.empty())
        list.pop_back();
    return list;
}

void PageCapture::collectAll(const BrowserPtr& browser, std::vector<FieldRecord>& out)
{
    const platform::DocumentPtr document = browser ? browser->document() : nullptr;
    if (!document)
        return;
    for (const char* tag : kFieldTags) {
        for (const ElementPtr& element : document->getElementsByTagName(tag)) {
            const std::string type = fieldType(element->type());
            std::optional<std::string> value = valuePart(*element, type);
            if (value)
                out.push_back({element->outerHTML(), element->name(), type, std::move(*value)});
        }
    }
}

void PageCapture::collectFrames(const BrowserPtr& browser, std::vector<FieldRecord>& out)
{
    for (const BrowserPtr& frame : BrowserFinder::frames(browser, kMaxEmbeddedObjects)) {
        collectAll(frame, out);
        collectFrames(frame, out);
    }
}

std::vector<FieldRecord> PageCapture::capture(const BrowserPtr& top)
{
    std::vector<FieldRecord> fields;
    try {
        collectFrames(top, fields);
        collectAll(top, fields);
    } catch (const platform::BrowserDisconnected&) {
        // the window closed while it was read: the fields found so far stay
    }
    return fields;
}

} // namespace pel::siteman
