#include "platform/browser/sim/SimDocument.h"

#include "platform/browser/sim/HtmlParser.h"
#include "platform/browser/sim/SimBrowser.h"
#include "platform/core/AsciiText.h"

#include <climits>
#include <set>
#include <utility>
#include <vector>

namespace pel::platform::sim {
namespace {

// Calls visit(element) for the elements below `root` in document order while
// it returns true: a loop instead of recursion, and no share taken of the
// elements it passes over.
template <class Visit>
void forEachElementBelow(const SimElement& root, Visit visit)
{
    std::vector<std::pair<const SimElement*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        const SimElement* node = stack.back().first;
        const std::size_t next = stack.back().second++;
        if (next == node->nodes().size()) {
            stack.pop_back();
            continue;
        }
        const SimElement::Ptr& child = node->nodes()[next];
        if (!child->isElement())
            continue;
        if (!visit(child))
            return;
        stack.emplace_back(child.get(), 0);
    }
}

} // namespace

std::shared_ptr<SimDocument> SimDocument::create(const std::string& url, const std::string& html,
                                                 const std::shared_ptr<SimBrowser>& browser)
{
    std::shared_ptr<SimDocument> doc(new SimDocument());
    doc->url_ = url;
    const SimElement::Ptr root = parseHtmlDocument(html); // always an "html" element with a body or frame set
    doc->root_ = root;
    root->setOwner(doc);
    doc->readyState_ = browser ? "loading" : "complete";
    if (browser)
        doc->window_ = std::make_shared<SimPageWindow>(doc);
    return doc;
}

SimDocument::~SimDocument()
{
    for (auto& [element, frame] : frames_)
        frame->frameRemoved();
}

std::string SimDocument::title() const
{
    for (const auto& e : allElements()) {
        if (e->tag() == "title")
            return std::string(trimmed(e->text(), kWhitespace));
    }
    return {};
}

std::string SimDocument::nameProp() const
{
    const std::string t = title();
    if (!t.empty())
        return t;
    const auto slash = url_.find_last_of('/');
    if (slash == std::string::npos || slash + 1 == url_.size())
        return url_;
    return url_.substr(slash + 1);
}

std::shared_ptr<PageWindow> SimDocument::parentWindow() const
{
    return window_;
}

ElementPtr SimDocument::body() const
{
    for (const auto& n : root_->nodes()) {
        if (n->tag() == "body" || n->tag() == "frameset")
            return n;
    }
    return nullptr;
}

std::vector<SimElement::Ptr> SimDocument::allElements() const
{
    std::vector<SimElement::Ptr> out{root_};
    root_->collect(out);
    return out;
}

std::vector<ElementPtr> SimDocument::getElementsByTagName(const std::string& tag, std::size_t limit) const
{
    const std::string wanted = asciiLower(tag);
    const bool all = wanted == "*";
    std::vector<ElementPtr> out;
    if (limit == 0)
        return out;
    if (all || root_->tag() == wanted)
        out.push_back(root_);
    forEachElementBelow(*root_, [&](const SimElement::Ptr& e) {
        if (out.size() < limit && (all || e->tag() == wanted))
            out.push_back(e);
        return out.size() < limit;
    });
    return out;
}

ElementPtr SimDocument::getElementById(const std::string& id) const
{
    if (id.empty())
        return nullptr;
    for (const auto& e : allElements()) {
        if (e->id() == id)
            return e;
    }
    return nullptr;
}

std::vector<EmbeddedObject> SimDocument::embeddedObjects() const
{
    std::vector<EmbeddedObject> out;
    forEachElementBelow(*root_, [&](const SimElement::Ptr& e) {
        if (e->isFrame()) {
            auto it = frames_.find(e.get());
            if (it != frames_.end())
                out.push_back(EmbeddedObject{e->tagName(), it->second});
        } else if (e->tag() == "object" || e->tag() == "embed") {
            out.push_back(EmbeddedObject{e->tagName(), nullptr});
        }
        return true;
    });
    return out;
}

void SimDocument::setFrameBrowser(const SimElement* element, std::shared_ptr<SimBrowser> browser)
{
    frames_[element] = std::move(browser);
}

void SimDocument::elementsRemoved(const std::vector<SimElement::Ptr>& removed)
{
    for (const auto& e : removed) {
        auto it = frames_.find(e.get());
        if (it == frames_.end())
            continue;
        auto frame = it->second;
        frames_.erase(it);
        frame->frameRemoved();
    }
}

std::shared_ptr<SimBrowser> SimDocument::frameNamed(const std::string& name) const
{
    for (const auto& [element, frame] : frames_) {
        if (asciiEqualNoCase(frame->frameName(), name))
            return frame;
    }
    for (const auto& [element, frame] : frames_) {
        if (auto doc = frame->simDocument()) {
            if (auto found = doc->frameNamed(name))
                return found;
        }
    }
    return nullptr;
}

SimElement::Ptr SimDocument::elementAt(int x, int y) const
{
    SimElement::Ptr best;
    int bestZ = INT_MIN;
    for (const auto& e : allElements()) {
        if (e->tag() == "html" || e->tag() == "body" || e->currentStyle().visibility != "visible")
            continue;
        int l, t, r, b;
        if (!e->box(l, t, r, b) || x < l || x >= r || y < t || y >= b)
            continue;
        // Later elements paint over earlier ones of the same layer.
        if (e->zIndex() >= bestZ) {
            best = e;
            bestZ = e->zIndex();
        }
    }
    return best;
}

} // namespace pel::platform::sim
