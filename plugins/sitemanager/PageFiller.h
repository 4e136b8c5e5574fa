#pragma once

#include "plugins/sitemanager/StoredValues.h"

#include "platform/browser/Browser.h"

#include <ctime>
#include <string>

namespace pel::siteman {

// Writes stored values into the fields of a page and of its frames. Frames
// are filled only when their page has the same origin (scheme, host and port)
// as the top page: a page from elsewhere inside a frame never receives the
// stored values.
class PageFiller {
public:
    static constexpr std::size_t kMaxEmbeddedObjects = 200;

    // Fills the frames of `top` (same origin only), each before its own frames,
    // then `top` itself.
    static void fill(const platform::BrowserPtr& top, StoredValues& values, std::time_t now);
    // Fills the INPUT, then SELECT, then TEXTAREA fields of `browser`'s own page.
    static void fillAll(const platform::BrowserPtr& browser, StoredValues& values, std::time_t now);

    // The origin of an address: lower-cased scheme, "://", host and port (the
    // scheme's default port left out); empty for an address without a host
    // ("about:blank", a relative address).
    static std::string origin(const std::string& url);

    // Selects the first option whose text is `text`; other options keep their state.
    static void selectOptionByText(platform::Element& list, const std::string& text);
    // Sets each option's selected state from a stored option list.
    static void fillMultiSelect(platform::Element& list, const StoredValues& values);

private:
    static void fillFrames(const platform::BrowserPtr& browser, const std::string& topOrigin, StoredValues& values,
                           std::time_t now);
};

} // namespace pel::siteman
