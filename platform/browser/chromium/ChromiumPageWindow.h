#pragma once

#include "platform/browser/Document.h"

#include <memory>

namespace pel::platform::chromium {

// The script window of one document of the browser. Once its document has been
// navigated away from it raises no more events.
class ChromiumPageWindow final : public PageWindow {
public:
    explicit ChromiumPageWindow(std::weak_ptr<Document> document)
        : document_(std::move(document))
    {
    }
    DocumentPtr document() const override { return document_.lock(); }
    Subscription advise(PageWindowEventSink& sink) override { return sinks_.connect(&sink); }

    void raiseLoad();
    void raiseUnload();
    void raiseBeforeUnload();
    void detach() { detached_ = true; }

private:
    std::weak_ptr<Document> document_;
    Listeners<PageWindowEventSink*> sinks_;
    bool detached_ = false;
};

} // namespace pel::platform::chromium
