#include "platform/browser/SimWeb.h"

#include <QUrl>

#include <memory>
#include <stdexcept>

namespace pel::platform {
namespace {

std::unique_ptr<Connection>& connectionSlot()
{
    static std::unique_ptr<Connection> slot;
    return slot;
}

} // namespace

Connection& connection()
{
    if (!connectionSlot())
        connectionSlot() = std::make_unique<sim::SimConnection>();
    return *connectionSlot();
}

void installConnection(std::unique_ptr<Connection> implementation)
{
    connectionSlot() = std::move(implementation);
}

namespace sim {

SimConnection& simConnection()
{
    auto* s = dynamic_cast<SimConnection*>(&connection());
    if (!s)
        throw std::logic_error("the simulated connection is not the one in use");
    return *s;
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
