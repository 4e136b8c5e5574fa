#include "plugins/sitemanager/StoredValues.h"

#include "plugins/sitemanager/DateMarker.h"
#include "plugins/sitemanager/FieldRecord.h"
#include "plugins/sitemanager/PageCapture.h"

namespace pel::siteman {

using platform::ElementPtr;

namespace {

const char* const kFieldTags[] = {"INPUT", "SELECT", "TEXTAREA"};

std::string selectedOptionText(const platform::Element& select)
{
    for (const ElementPtr& option : select.options()) {
        if (option->selected())
            return option->text();
    }
    return {};
}

std::optional<std::string> storedValue(const platform::Element& element)
{
    const std::string type = fieldType(element.type());
    if (type == "text" || type == "password" || type == "textarea")
        return element.value();
    if (type == "checkbox" || type == "radio")
        return std::string(boolText(element.checked()));
    if (type == "select-one") {
        std::string value = element.value();
        return value.empty() ? selectedOptionText(element) : value;
    }
    if (type == "select-multiple")
        return PageCapture::optionList(element);
    return std::nullopt;
}

} // namespace

StoredValues StoredValues::fromDocument(const platform::Document& dump)
{
    StoredValues values;
    for (const char* tag : kFieldTags) {
        for (const ElementPtr& element : dump.getElementsByTagName(tag)) {
            if (std::optional<std::string> value = storedValue(*element))
                values.add(element->name(), std::move(*value));
        }
    }
    return values;
}

void StoredValues::add(std::string name, std::string value)
{
    entries_.push_back({std::move(name), std::move(value), false});
}

std::optional<std::string> StoredValues::take(const std::string& name, std::time_t now)
{
    for (Entry& entry : entries_) {
        if (entry.used || entry.name != name)
            continue;
        entry.used = true;
        std::string value = DateMarker::expand(entry.value, now);
        if (value.empty())
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<std::string> StoredValues::peek(const std::string& name) const
{
    for (const Entry& entry : entries_) {
        if (!entry.used && entry.name == name)
            return entry.value;
    }
    return std::nullopt;
}

std::vector<std::string> StoredValues::texts() const
{
    std::vector<std::string> out;
    for (const Entry& entry : entries_)
        out.push_back(entry.used ? std::string(kUsedMarker) : entry.name + kFieldSeparator + entry.value);
    out.emplace_back();
    return out;
}

} // namespace pel::siteman
