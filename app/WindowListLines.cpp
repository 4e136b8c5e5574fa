#include "app/WindowListLines.h"

namespace pel::app {

namespace {

std::vector<std::string> fieldsOf(const std::string& list)
{
    std::vector<std::string> fields;
    if (list.empty())
        return fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find('\1', start);
        fields.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::vector<std::string> windowListLines(const std::string& list)
{
    const std::vector<std::string> fields = fieldsOf(list);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
        lines.push_back(trimmed(fields[i]) + " : " + trimmed(fields[i + 1]) + " : " + trimmed(fields[i + 2]));
    return lines;
}

} // namespace pel::app
