#pragma once

#include "platform/browser/Browser.h"
#include "platform/desktop/Listeners.h"

#include <QPointer>

#include <memory>
#include <string>

namespace pel::platform {

class PageView;

namespace sim {
class SimDocument;
}

// The browser object of a page view: a browser control (its window has the
// class "Internet Explorer_Server"; it is never listed in the shell window
// list) whose document is parsed into the platform's own element tree.
//
// navigate2() loads only local files ("file:" addresses and absolute paths);
// any other address fails with NavigateError and shows an empty page. Unlike a
// browser's navigation, it loads at once: the events (BeforeNavigate2, whose
// cancel ends it, NavigateComplete2 or NavigateError, DocumentComplete) are
// raised and the page is shown before navigate2() returns. No script runs.
// History, the start page, stop and quit do nothing. Once the view is gone, every member but
// isAlive() throws BrowserDisconnected.
class PageViewBrowser final : public Browser {
public:
    explicit PageViewBrowser(PageView* view);

    // Shows `html` as the document at `url`, as a completed navigation.
    void load(const std::string& url, const std::string& html);
    // The document as the view walks it; null before the first page.
    std::shared_ptr<sim::SimDocument> page() const { return document_; }

    std::string typeName() const override { return "IWebBrowser2"; }
    bool isAlive() const override { return !view_.isNull(); }
    WindowHandle hwnd() const override;
    ReadyState readyState() const override;
    std::string locationUrl() const override;
    std::string locationName() const override;
    std::string statusText() const override;
    DocumentPtr document() const override;
    BrowserPtr parentBrowser() const override;
    bool silent() const override;
    void setSilent(bool silent) override;
    bool registerAsBrowser() const override;
    void setRegisterAsBrowser(bool registered) override;
    bool visible() const override;
    void setVisible(bool visible) override;
    void navigate2(const std::string& url, std::int32_t flags, const std::string& targetFrameName,
                   const std::string& postData, const std::string& headers) override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void stop() override;
    void quit() override;
    Subscription advise(BrowserEventSink& sink) override;

private:
    void ensureAlive() const;
    template <class Call>
    void raise(Call&& call);

    QPointer<PageView> view_;
    std::shared_ptr<sim::SimDocument> document_;
    std::string url_;
    bool silent_ = false;
    Listeners<BrowserEventSink*> sinks_;
};

} // namespace pel::platform
