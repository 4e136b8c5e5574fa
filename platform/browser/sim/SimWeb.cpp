#include "platform/browser/sim/SimWeb.h"

#include "platform/core/ServiceSlot.h"

#include <QUrl>

#include <memory>
#include <stdexcept>

namespace pel::platform {
namespace sim {

SimConnection& simConnection()
{
    return serviceSlot<Connection, SimConnection>().defaultImplementation("the simulated connection");
}

SimWeb& simWeb()
{
    static SimWeb web;
    return web;
}

std::string SimWeb::normalise(const std::string& url)
{
    const QUrl parsed(QString::fromStdString(url));
    if (!parsed.isValid())
        return url;
    return parsed.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments).toString().toStdString();
}

void SimWeb::addPage(const std::string& url, WebPage page)
{
    pages_[normalise(url)] = std::move(page);
}

void SimWeb::removePage(const std::string& url)
{
    pages_.erase(normalise(url));
}

const WebPage* SimWeb::find(const std::string& url) const
{
    auto it = pages_.find(normalise(url));
    return it == pages_.end() ? nullptr : &it->second;
}

} // namespace sim
} // namespace pel::platform
