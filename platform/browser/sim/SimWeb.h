#pragma once

#include "platform/browser/Connection.h"

#include <map>
#include <string>

namespace pel::platform::sim {

// A page of the simulated web.
struct WebPage {
    std::string html;
    // An HTTP status of 400 or more makes the navigation fail with it.
    int status = 200;
    // The page arrives, but its loading (frames, load event, completion) ends
    // only this many milliseconds later.
    int loadDelayMs = 0;
};

// The pages that the simulated browsers can reach, by address. Addresses are
// compared after normalising letter case of scheme and host and a trailing "/".
class SimWeb {
public:
    void addPage(const std::string& url, WebPage page);
    void removePage(const std::string& url);
    const WebPage* find(const std::string& url) const;
    void reset() { pages_.clear(); }
    static std::string normalise(const std::string& url);

private:
    std::map<std::string, WebPage> pages_;
};

SimWeb& simWeb();

// The connection state of the simulated machine: online unless the driver
// says otherwise. Offline, every address of the web fails to load.
class SimConnection final : public Connection {
public:
    bool isOnline() const override { return online_; }
    void setOnline(bool online) { online_ = online; }

private:
    bool online_ = true;
};

SimConnection& simConnection();

} // namespace pel::platform::sim
