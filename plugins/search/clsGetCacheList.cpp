#include "plugins/search/clsGetCacheList.h"

#include "platform/browser/UrlCache.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

namespace pel::search {

namespace {

constexpr std::string_view kCookie = "cookie";

// The cache record of `address`: six fields, the address second.
std::string cacheRecord(std::string_view address)
{
    std::string record(1, kFieldSeparator);
    record.append(address);
    record.append(4, kFieldSeparator);
    return record;
}

// The hourglass while the cache is walked, when there is a screen to show it on.
class WaitCursor {
public:
    WaitCursor()
        : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

// `address` without a user name before "@" in its host part ("user@host/path"
// gives "host/path", "http://user@host/path" gives "http://host/path"); an "@"
// in the path, the query or the fragment stays where it is.
std::string withoutUserName(std::string_view address)
{
    std::size_t hostStart = 0;
    if (const std::size_t scheme = address.find("://");
        scheme != std::string_view::npos && address.find_first_of("/?#") == scheme + 1)
        hostStart = scheme + 3;
    const std::size_t hostEnd = std::min(address.find_first_of("/?#", hostStart), address.size());
    const std::size_t at = address.substr(0, hostEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart)
        return std::string(address);
    return std::string(address.substr(0, hostStart)).append(address.substr(at + 1));
}

} // namespace

clsGetCacheList::clsGetCacheList()
{
    addMethod(
        "GetCacheURLList",
        [this](com::CallArgs& a) {
            WaitCursor wait;
            return com::Variant(GetCacheURLList(a[0].toString()));
        },
        1, 1);
}

ResultList clsGetCacheList::GetCacheURLList(const std::string& sStr)
{
    ResultList list(1);
    problems_.clear();
    const std::string needle = foldCase(sStr);
    platform::urlCache().forEachEntry([&](const platform::UrlCacheEntry& entry) {
        if ((entry.type & platform::url_cache_entry::Normal) == 0)
            return true;
        const std::string folded = foldCase(entry.sourceUrl);
        if (folded.find(kCookie) != std::string::npos || folded.find(needle) == std::string::npos)
            return true;
        // The character 1 separates a record's fields: a record holding it would split elsewhere.
        std::string address = withoutUserName(entry.sourceUrl);
        if (address.find(kFieldSeparator) != std::string::npos) {
            std::replace(address.begin(), address.end(), kFieldSeparator, ' ');
            problems_.push_back("The cache entry \"" + address + "\" was left out: its address holds the character 1.");
            return true;
        }
        list.back() = cacheRecord(address);
        list.emplace_back();
        return true;
    });
    return list;
}

} // namespace pel::search
