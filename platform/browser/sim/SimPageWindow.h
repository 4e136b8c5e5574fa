#pragma once

#include "platform/browser/Document.h"

#include <memory>
#include <utility>

namespace pel::platform::sim {

class SimDocument;

// The script window of a loaded page.
class SimPageWindow final : public PageWindow {
public:
    explicit SimPageWindow(std::weak_ptr<SimDocument> document)
        : document_(std::move(document))
    {
    }
    DocumentPtr document() const override;
    Subscription advise(PageWindowEventSink& sink) override;

    void raiseLoad();
    void raiseUnload();
    void raiseBeforeUnload();
    // The page has been navigated away from: no more events.
    void detach() { detached_ = true; }

private:
    std::weak_ptr<SimDocument> document_;
    Listeners<PageWindowEventSink*> sinks_;
    bool detached_ = false;
};

} // namespace pel::platform::sim
