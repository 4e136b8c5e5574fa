#pragma once

#include "platform/browser/Document.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pel::platform::sim {

class SimDocument;

// A node of a simulated page: an element, or a run of text ("#text", its text
// with the character references decoded) or a comment ("#comment").
class SimElement final : public Element, public std::enable_shared_from_this<SimElement> {
public:
    using Ptr = std::shared_ptr<SimElement>;
    SimElement(std::string tag, std::string text = {});

    // --- Element -----------------------------------------------------------
    std::string tagName() const override;
    std::string id() const override { return attribute("id"); }
    std::string name() const override { return attribute("name"); }
    std::string type() const override;
    std::string attribute(const std::string& name) const override;
    bool hasAttribute(const std::string& name) const override;
    void setAttribute(const std::string& name, const std::string& value) override;
    void removeAttribute(const std::string& name) override;
    std::string styleProperty(const std::string& name) const override;
    std::string value() const override;
    void setValue(const std::string& value) override;
    bool checked() const override { return hasAttribute("checked"); }
    void setChecked(bool checked) override;
    bool selected() const override { return hasAttribute("selected"); }
    void setSelected(bool selected) override;
    int maxLength() const override;
    void setMaxLength(int length) override { setAttribute("maxlength", std::to_string(length)); }
    int size() const override;
    void setSize(int size) override { setAttribute("size", std::to_string(size)); }
    std::vector<ElementPtr> options() const override;
    std::string text() const override;
    int offsetLeft() const override;
    int offsetTop() const override;
    int offsetWidth() const override;
    int offsetHeight() const override;
    ElementPtr offsetParent() const override;
    ElementStyle currentStyle() const override;
    int zIndex() const override { return ownStyle().zIndex; }
    std::string outerHTML() const override;
    void setOuterHTML(const std::string& html) override;
    std::string innerHTML() const override;
    void setInnerHTML(const std::string& html) override;
    ElementPtr parentElement() const override;
    std::vector<ElementPtr> children() const override;
    bool isConnected() const override;

    // --- tree ----------------------------------------------------------------
    const std::string& tag() const { return tag_; } // lower case
    // Whether elements with this (lower-case) tag never have content ("br", "img", ...).
    static bool isVoidTag(const std::string& tag);
    bool isElement() const { return tag_[0] != '#'; }
    bool isFrame() const { return tag_ == "iframe" || tag_ == "frame"; }
    const std::vector<Ptr>& nodes() const { return nodes_; }
    void append(const Ptr& node);
    // Replaces this node in its parent by `replacement`.
    void replaceWith(const std::vector<Ptr>& replacement);
    void setContent(const std::vector<Ptr>& nodes);
    SimElement* parentNode() const { return parent_; }
    ~SimElement() override;
    void setOwner(const std::weak_ptr<SimDocument>& document);
    std::shared_ptr<SimDocument> owner() const { return owner_.lock(); }
    // All elements below this one, in document order.
    void collect(std::vector<Ptr>& out) const;
    // The page rectangle of the element; false when it is not placed: not shown,
    // without width or height, or with an edge beyond the range of int.
    bool box(int& left, int& top, int& right, int& bottom) const;
    // The style of its own style attribute (visibility empty when not set there).
    ElementStyle ownStyle() const;
    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }
    void addParsedAttribute(std::string name, std::string value);
    const std::string& rawText() const { return text_; }

private:
    void serialize(std::string& out) const;
    // Visits `root` and the nodes below it in document order without recursion:
    // enter(node) says whether to go below the node; leave(node), unless nullptr,
    // follows the last node below it.
    template <class Self, class Enter, class Leave>
    static void walk(Self& root, Enter enter, Leave leave);
    void serializeContent(std::string& out) const;

    std::string tag_;
    std::string text_; // text and comment nodes
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<Ptr> nodes_;
    SimElement* parent_ = nullptr;
    std::weak_ptr<SimDocument> owner_;
};

} // namespace pel::platform::sim
