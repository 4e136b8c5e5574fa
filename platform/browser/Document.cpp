#include "platform/browser/Document.h"

namespace pel::platform {

namespace {

// Reads each element of a list it took at the start, one member at a time.
class ElementListScan final : public PlacementScan {
public:
    explicit ElementListScan(std::vector<ElementPtr> elements)
        : elements_(std::move(elements))
    {
    }
    std::size_t count() const override { return elements_.size(); }
    std::vector<ElementPlacement> read(std::size_t first) override
    {
        std::vector<ElementPlacement> out;
        for (std::size_t i = first; i < elements_.size(); ++i) {
            const ElementPtr& e = elements_[i];
            ElementPlacement p;
            // Read no further than a pass looks.
            p.connected = e->isConnected();
            p.id = p.connected ? e->id() : std::string();
            if (!p.id.empty()) {
                p.left = e->offsetLeft();
                p.top = e->offsetTop();
                p.height = e->offsetHeight();
                p.width = e->offsetWidth();
                if (p.left != 0 || p.top != 0 || p.height != 0 || p.width != 0)
                    p.position = e->styleProperty("position");
            }
            out.push_back(std::move(p));
        }
        return out;
    }
    ElementPtr element(std::size_t index) override { return index < elements_.size() ? elements_[index] : nullptr; }

private:
    std::vector<ElementPtr> elements_;
};

} // namespace

std::unique_ptr<PlacementScan> Document::scanPlacements(const std::vector<std::string>& tags,
                                                        std::size_t limitPerTag) const
{
    std::vector<ElementPtr> all;
    for (const std::string& tag : tags) {
        std::vector<ElementPtr> some = getElementsByTagName(tag, limitPerTag);
        all.insert(all.end(), some.begin(), some.end());
    }
    return std::make_unique<ElementListScan>(std::move(all));
}

} // namespace pel::platform
