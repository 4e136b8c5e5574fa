#include "platform/browser/pageview/PageViewBrowser.h"

#include "platform/browser/pageview/PageView.h"
#include "platform/browser/sim/SimDocument.h"
#include "platform/core/SmallFile.h"
#include "platform/desktop/Desktop.h"

#include <QUrl>

#include <optional>

namespace pel::platform {

namespace {

// A page larger than this is not shown (no stored page comes near it).
constexpr std::size_t kMaxPageBytes = 16u * 1024 * 1024;

// The local file an address names: a "file:" address or an absolute path.
std::optional<std::string> localFile(const std::string& url)
{
    if (!url.empty() && url[0] == '/')
        return url;
    const QUrl parsed(QString::fromStdString(url));
    if (parsed.isLocalFile())
        return parsed.toLocalFile().toStdString();
    return std::nullopt;
}

} // namespace

PageViewBrowser::PageViewBrowser(PageView* view)
    : view_(view)
{
}

void PageViewBrowser::ensureAlive() const
{
    if (view_.isNull())
        throw BrowserDisconnected();
}

template <class Call>
void PageViewBrowser::raise(Call&& call)
{
    const BrowserPtr self = shared_from_this();
    sinks_.deliver([&](BrowserEventSink* sink) { call(*sink, self); });
}

void PageViewBrowser::load(const std::string& url, const std::string& html)
{
    ensureAlive();
    url_ = url;
    document_ = sim::SimDocument::create(url, html, nullptr);
    document_->setReadyState("complete");
    view_->rebuild();
}

WindowHandle PageViewBrowser::hwnd() const
{
    ensureAlive();
    return desktop().registerChildWidget(view_.data(), "Internet Explorer_Server");
}

ReadyState PageViewBrowser::readyState() const
{
    ensureAlive();
    return document_ ? ReadyState::Complete : ReadyState::Uninitialized;
}

std::string PageViewBrowser::locationUrl() const
{
    ensureAlive();
    return url_;
}

std::string PageViewBrowser::locationName() const
{
    ensureAlive();
    return document_ ? document_->nameProp() : std::string();
}

std::string PageViewBrowser::statusText() const
{
    ensureAlive();
    return {};
}

DocumentPtr PageViewBrowser::document() const
{
    ensureAlive();
    return document_;
}

BrowserPtr PageViewBrowser::parentBrowser() const
{
    ensureAlive();
    return nullptr;
}

bool PageViewBrowser::silent() const
{
    ensureAlive();
    return silent_;
}

void PageViewBrowser::setSilent(bool silent)
{
    ensureAlive();
    silent_ = silent;
}

bool PageViewBrowser::registerAsBrowser() const
{
    ensureAlive();
    return false;
}

void PageViewBrowser::setRegisterAsBrowser(bool)
{
    ensureAlive(); // a control is never listed
}

bool PageViewBrowser::visible() const
{
    ensureAlive();
    return view_->isVisible();
}

void PageViewBrowser::setVisible(bool visible)
{
    ensureAlive();
    view_->setVisible(visible);
}

void PageViewBrowser::navigate2(const std::string& url, std::int32_t flags, const std::string& targetFrameName,
                                const std::string& postData, const std::string& headers)
{
    ensureAlive();
    std::string address = url;
    std::int32_t navigateFlags = flags;
    std::string target = targetFrameName, post = postData, head = headers;
    bool cancel = false;
    raise([&](BrowserEventSink& s, const BrowserPtr& self) {
        s.beforeNavigate2(self, address, navigateFlags, target, post, head, cancel);
    });
    if (cancel || view_.isNull())
        return;

    const std::optional<std::string> file = localFile(address);
    Result<std::string> html =
        file ? readWholeFile(*file, kMaxPageBytes) : Result<std::string>(Error("only local pages are shown"));
    if (!html) {
        std::int32_t status = navigate_status::ResourceNotFound;
        bool cancelError = false;
        raise([&](BrowserEventSink& s, const BrowserPtr& self) {
            s.navigateError(self, address, {}, status, cancelError);
        });
        if (view_.isNull())
            return;
        load(address, {});
    } else {
        load(address, *html);
        raise([&](BrowserEventSink& s, const BrowserPtr& self) { s.navigateComplete2(self, address); });
    }
    if (!view_.isNull())
        raise([&](BrowserEventSink& s, const BrowserPtr& self) { s.documentComplete(self, address); });
}

void PageViewBrowser::goBack()
{
    ensureAlive();
}

void PageViewBrowser::goForward()
{
    ensureAlive();
}

void PageViewBrowser::goHome()
{
    ensureAlive(); // the view shows only the pages given to it
}

void PageViewBrowser::stop()
{
    ensureAlive();
}

void PageViewBrowser::quit()
{
    ensureAlive();
}

Subscription PageViewBrowser::advise(BrowserEventSink& sink)
{
    ensureAlive();
    return sinks_.connect(&sink);
}

} // namespace pel::platform
