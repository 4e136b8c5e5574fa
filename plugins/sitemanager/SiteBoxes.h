#pragma once

#include "plugins/sitemanager/SiteDumps.h"

#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace pel::platform {
class PageView;
}

namespace pel::siteman {

// The boxes in which a site manager window edits a site.
struct SiteBoxes {
    QLineEdit* name;
    QPlainTextEdit* memo;
    QLineEdit* masks; // further address masks (the site's style)
    QLineEdit* password;
    QLineEdit* alias;

    // The request that writes the site as the boxes show it to an encrypted
    // dump dated now, with the address, page name and user that the window
    // holds and the fields captured from `page` (none when null). Where it is
    // written (a new file, or in place) is the caller's to set.
    SiteDumps::WriteRequest writeRequest(const std::string& url, const std::string& pageName, const std::string& user,
                                         const platform::PageView* page) const;
};

} // namespace pel::siteman
