#pragma once

#include "plugins/sitemanager/StoredValues.h"

#include "platform/browser/Browser.h"

#include <ctime>
#include <string>
#include <vector>

namespace pel::siteman {

// Writes stored values into the fields of a page and of its frames. A frame is
// filled only when its page is of the top page's site (SiteMatcher::
// mayFillFrame: its origin, or a host of the same registrable domain such as
// the site's sign-in host, on the same scheme or moved to https): a page of
// another site inside a frame (an advertiser's) never receives stored values.
class PageFiller {
public:
    static constexpr std::size_t kMaxEmbeddedObjects = 200;

    // What a fill left out: the stored fields that the page has only in frames
    // of other sites, by name, and the origins of those frames.
    struct Withheld {
        std::vector<std::string> names;
        std::vector<std::string> frameOrigins;
        bool empty() const { return names.empty(); }
    };

    // Fills the frames of `top` (of its site only), each before its own frames,
    // then `top` itself.
    static Withheld fill(const platform::BrowserPtr& top, StoredValues& values, std::time_t now);
    // Fills the INPUT, then SELECT, then TEXTAREA fields of `browser`'s own page.
    static void fillAll(const platform::BrowserPtr& browser, StoredValues& values, std::time_t now);

    // Selects the first option whose text is `text`; other options keep their state.
    static void selectOptionByText(platform::Element& list, const std::string& text);
    // Sets each option's selected state from a stored option list.
    static void fillMultiSelect(platform::Element& list, const StoredValues& values);

private:
    struct Pass;
    static void fillFrames(const platform::BrowserPtr& browser, Pass& pass);
};

} // namespace pel::siteman
