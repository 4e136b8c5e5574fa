/*
 * Splits the list of closed windows and reduces an entry to an address that can be opened:
 * surfAddress removes the prefixes, trims, and lets isWebAddress decide.
 */
#include "app/TerminatedList.h"

#include "app/MainUi.h"

#include <QUrl>

namespace pel::app::TerminatedList {

std::vector<std::string> entries(const std::string& list)
{
    return splitAtNul(list);
}

namespace {

// `text` less as many leading characters as `prefix` has, when `prefix` occurs in it.
std::string dropPrefix(const std::string& text, const std::string& prefix)
{
    if (prefix.empty() || text.find(prefix) == std::string::npos)
        return text;
    return text.substr(std::min(prefix.size(), text.size()));
}

bool isWebAddress(const std::string& text)
{
    // Strict mode makes a malformed address invalid instead of correcting it.
    const QUrl url(qs(text), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace

std::string surfAddress(const std::string& entry, const std::string& blockedPrefix, const std::string& adPrefix)
{
    std::string t = dropPrefix(dropPrefix(entry, blockedPrefix), adPrefix);
    const auto first = t.find_first_not_of(" \t");
    const auto last = t.find_last_not_of(" \t");
    t = first == std::string::npos ? std::string() : t.substr(first, last - first + 1);
    // The ends are already trimmed, so a blank found here lies inside the text. An entry of blanks
    // only has become empty and fails isWebAddress, as it has no scheme.
    if (t.find_first_of(" \t\r\n") != std::string::npos || !isWebAddress(t))
        return {};
    return t;
}

} // namespace pel::app::TerminatedList
