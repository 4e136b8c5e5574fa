#pragma once

#include "platform/browser/Document.h"
#include "platform/browser/sim/SimElement.h"
#include "platform/browser/sim/SimPageWindow.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pel::platform::sim {

class SimBrowser;

// A page, a frame's page or a detached document.
class SimDocument final : public Document, public std::enable_shared_from_this<SimDocument> {
public:
    // A page loaded at `url` in `browser` (with its page window), or a detached
    // document when `browser` is empty.
    static std::shared_ptr<SimDocument> create(const std::string& url, const std::string& html,
                                               const std::shared_ptr<SimBrowser>& browser);
    ~SimDocument() override;

    std::string url() const override { return url_; }
    std::string title() const override;
    std::string nameProp() const override;
    std::string readyState() const override { return readyState_; }
    std::shared_ptr<PageWindow> parentWindow() const override;
    ElementPtr documentElement() const override { return root_; }
    ElementPtr body() const override;
    std::vector<ElementPtr> getElementsByTagName(const std::string& tag,
                                                 std::size_t limit = kAllElements) const override;
    ElementPtr getElementById(const std::string& id) const override;
    std::vector<EmbeddedObject> embeddedObjects() const override;

    void setReadyState(std::string state) { readyState_ = std::move(state); }
    std::shared_ptr<SimPageWindow> pageWindow() const { return window_; }
    const SimElement::Ptr& root() const { return root_; }
    std::vector<SimElement::Ptr> allElements() const;
    // Frame elements and the browsers loaded in them.
    const std::map<const SimElement*, std::shared_ptr<SimBrowser>>& frames() const { return frames_; }
    void setFrameBrowser(const SimElement* element, std::shared_ptr<SimBrowser> browser);
    // Called when elements leave the page: their frames go with them.
    void elementsRemoved(const std::vector<SimElement::Ptr>& removed);
    // The frame browser named `name`, searching nested frames too.
    std::shared_ptr<SimBrowser> frameNamed(const std::string& name) const;
    // The topmost placed and visible element under a page point; frames are not
    // entered.
    SimElement::Ptr elementAt(int x, int y) const;

private:
    SimDocument() = default;

    std::string url_;
    std::string readyState_ = "uninitialized";
    SimElement::Ptr root_;
    std::shared_ptr<SimPageWindow> window_;
    std::map<const SimElement*, std::shared_ptr<SimBrowser>> frames_;
};

} // namespace pel::platform::sim
