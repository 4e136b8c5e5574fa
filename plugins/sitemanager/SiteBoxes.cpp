#include "plugins/sitemanager/SiteBoxes.h"

#include "plugins/sitemanager/PageCapture.h"
#include "plugins/sitemanager/SiteManUi.h"

#include "platform/browser/pageview/PageView.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace pel::siteman {

SiteDumps::WriteRequest SiteBoxes::writeRequest(const std::string& url, const std::string& pageName,
                                                const std::string& user, const platform::PageView* page) const
{
    SiteDumps::WriteRequest request;
    if (page)
        request.fields = PageCapture::capture(page->object());
    SiteInfo& info = request.info;
    info[InfoField::PageURL] = url;
    info[InfoField::PageTitle] = utf8(name->text());
    info[InfoField::Date] = nowText();
    info[InfoField::Memo] = utf8(memo->toPlainText());
    info[InfoField::PageName] = pageName;
    info[InfoField::Style] = utf8(masks->text());
    info[InfoField::User] = user;
    info[InfoField::Pass] = utf8(password->text());
    info[InfoField::Alias] = utf8(alias->text());
    request.encrypt = true;
    return request;
}

} // namespace pel::siteman
