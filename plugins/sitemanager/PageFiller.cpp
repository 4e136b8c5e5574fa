#include "plugins/sitemanager/PageFiller.h"

#include "plugins/sitemanager/BrowserFinder.h"
#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/PageCapture.h"
#include "plugins/sitemanager/SiteInfo.h"

#include "platform/browser/Document.h"
#include "platform/core/AsciiText.h"

#include <optional>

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

void fillElement(platform::Element& element, StoredValues& values, std::time_t now)
{
    const std::string type = fieldType(element.type());
    if (type == "text" || type == "password" || type == "textarea") {
        if (const std::optional<std::string> value = values.take(element.name(), now))
            element.setValue(*value);
    } else if (type == "checkbox" || type == "radio") {
        if (const std::optional<std::string> value = values.take(element.name(), now)) {
            if (const std::optional<bool> state = asBoolean(*value))
                element.setChecked(*state);
        }
    } else if (type == "select-one") {
        const std::optional<std::string> value = values.take(element.name(), now);
        if (value)
            element.setValue(*value);
        PageFiller::selectOptionByText(element, value.value_or(std::string()));
    } else if (type == "select-multiple") {
        PageFiller::fillMultiSelect(element, values);
    }
}

} // namespace

std::string PageFiller::origin(const std::string& url)
{
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return {};
    const std::string scheme = platform::asciiLower(url.substr(0, schemeEnd));
    const std::size_t hostStart = schemeEnd + 3;
    std::string authority = url.substr(hostStart, url.find_first_of("/?#", hostStart) - hostStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    authority = platform::asciiLower(authority);
    if ((scheme == "http" && authority.ends_with(":80")) || (scheme == "https" && authority.ends_with(":443")))
        authority.erase(authority.rfind(':'));
    if (authority.empty())
        return {};
    return scheme + "://" + authority;
}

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
    for (const char* tag : kFieldTags) {
        for (const ElementPtr& element : document->getElementsByTagName(tag))
            fillElement(*element, values, now);
    }
}

void PageFiller::fillFrames(const BrowserPtr& browser, const std::string& topOrigin, StoredValues& values,
                            std::time_t now)
{
    for (const BrowserPtr& frame : BrowserFinder::frames(browser, kMaxEmbeddedObjects)) {
        const platform::DocumentPtr frameDocument = frame->document();
        if (!frameDocument || origin(frameDocument->url()) != topOrigin)
            continue;
        fillAll(frame, values, now);
        fillFrames(frame, topOrigin, values, now);
    }
}

void PageFiller::fill(const BrowserPtr& top, StoredValues& values, std::time_t now)
{
    const platform::DocumentPtr document = top ? top->document() : nullptr;
    if (!document)
        return;
    try {
        const std::string topOrigin = origin(document->url());
        if (!topOrigin.empty())
            fillFrames(top, topOrigin, values, now);
        fillAll(top, values, now);
    } catch (const platform::BrowserDisconnected&) {
        // the window closed while it was filled
    }
}

} // namespace pel::siteman
