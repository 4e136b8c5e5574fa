#include "platform/browser/sim/SimElement.h"

#include "platform/browser/sim/HtmlParser.h"
#include "platform/browser/sim/InlineStyle.h"
#include "platform/browser/sim/SimDocument.h"
#include "platform/browser/sim/SimPlacement.h"
#include "platform/core/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <set>
#include <type_traits>
#include <utility>

namespace pel::platform::sim {
namespace {

// The attribute called `name` in any case (the names are kept in lower case).
template <class Attributes>
auto findAttribute(Attributes& attributes, const std::string& name)
{
    return std::find_if(attributes.begin(), attributes.end(),
                        [&](const auto& a) { return asciiEqualNoCase(a.first, name); });
}

const std::set<std::string>& voidTags()
{
    static const std::set<std::string> tags{"area",  "base", "br",   "col",   "embed",  "frame", "hr", "img",
                                            "input", "link", "meta", "param", "source", "track", "wbr"};
    return tags;
}

std::string escapeAttribute(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escapeText(const std::string& value)
{
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Leading whole number of a text such as "120px" or "-3"; 0 when there is none.
int leadingInt(const std::string& text)
{
    const std::string_view t = trimmed(text, kWhitespace);
    int value = 0;
    const auto result = std::from_chars(t.data(), t.data() + t.size(), value);
    return result.ec == std::errc() ? value : 0;
}

} // namespace

bool SimElement::isVoidTag(const std::string& tag)
{
    return voidTags().count(tag) > 0;
}

SimElement::SimElement(std::string tag, std::string text)
    : tag_(std::move(tag))
    , text_(std::move(text))
{
}

SimElement::~SimElement()
{
    // The nodes below go with a stack of their own instead of a chain of
    // destructors, so that a tree of any depth can be released.
    std::vector<Ptr> pending = std::move(nodes_);
    for (auto& node : pending)
        node->parent_ = nullptr;
    while (!pending.empty()) {
        Ptr node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() != 1)
            continue; // someone else still holds it, with its nodes
        for (auto& child : node->nodes_) {
            child->parent_ = nullptr;
            pending.push_back(std::move(child));
        }
        node->nodes_.clear();
    }
}

std::string SimElement::tagName() const
{
    return isElement() ? asciiUpper(tag_) : tag_;
}

std::string SimElement::type() const
{
    if (tag_ == "input") {
        // A missing or unknown type makes a text field, as in browsers.
        static const std::set<std::string> known{"hidden",   "text",  "search", "tel",      "url",   "email",
                                                 "password", "date",  "month",  "week",     "time",  "datetime-local",
                                                 "number",   "range", "color",  "checkbox", "radio", "file",
                                                 "submit",   "image", "reset",  "button"};
        const std::string t = asciiLower(trimmed(attribute("type"), kWhitespace));
        return known.count(t) ? t : "text";
    }
    if (tag_ == "select")
        return hasAttribute("multiple") ? "select-multiple" : "select-one";
    if (tag_ == "textarea")
        return "textarea";
    if (tag_ == "button") {
        const std::string t = asciiLower(attribute("type"));
        return t.empty() ? "submit" : t;
    }
    return {};
}

std::string SimElement::attribute(const std::string& name) const
{
    const auto it = findAttribute(attributes_, name);
    return it == attributes_.end() ? std::string() : it->second;
}

bool SimElement::hasAttribute(const std::string& name) const
{
    return findAttribute(attributes_, name) != attributes_.end();
}

void SimElement::setAttribute(const std::string& name, const std::string& value)
{
    if (const auto it = findAttribute(attributes_, name); it != attributes_.end())
        it->second = value;
    else
        attributes_.emplace_back(asciiLower(name), value);
}

void SimElement::removeAttribute(const std::string& name)
{
    std::erase_if(attributes_, [&](const auto& a) { return asciiEqualNoCase(a.first, name); });
}

void SimElement::addParsedAttribute(std::string name, std::string value)
{
    if (!hasAttribute(name))
        attributes_.emplace_back(std::move(name), std::move(value));
}

std::string SimElement::styleProperty(const std::string& name) const
{
    return inlineStyleValue(attribute("style"), name);
}

ElementStyle SimElement::ownStyle() const
{
    return isElement() ? parseInlineStyle(attribute("style")) : ElementStyle{};
}

ElementStyle SimElement::currentStyle() const
{
    ElementStyle style = ownStyle();
    // Visibility comes from the nearest element above that sets it.
    for (const SimElement* e = parent_; style.visibility.empty() && e && e->isElement(); e = e->parent_)
        style.visibility = e->ownStyle().visibility;
    if (style.visibility.empty())
        style.visibility = "visible";
    return style;
}

std::string SimElement::value() const
{
    if (tag_ == "textarea")
        return text();
    if (tag_ == "select") {
        const auto opts = options();
        for (const auto& o : opts) {
            if (o->selected())
                return o->value();
        }
        if (!opts.empty() && !hasAttribute("multiple"))
            return opts.front()->value();
        return {};
    }
    if (tag_ == "option")
        return hasAttribute("value") ? attribute("value") : std::string(trimmed(text(), kWhitespace));
    return attribute("value");
}

void SimElement::setValue(const std::string& value)
{
    if (tag_ == "textarea") {
        setContent({std::make_shared<SimElement>("#text", value)});
    } else if (tag_ == "select") {
        const bool multiple = hasAttribute("multiple");
        bool found = false;
        for (const auto& o : options()) {
            const bool match = !found && o->value() == value;
            if (match || !multiple)
                o->setSelected(match);
            found = found || match;
        }
    } else {
        setAttribute("value", value);
    }
}

void SimElement::setChecked(bool checked)
{
    if (!checked) {
        removeAttribute("checked");
        return;
    }
    setAttribute("checked", "");
    // One radio button of a group is checked at a time.
    if (type() != "radio")
        return;
    if (auto doc = owner()) {
        for (const auto& e : doc->allElements()) {
            if (e.get() != this && e->tag() == "input" && e->type() == "radio" && e->name() == name())
                e->removeAttribute("checked");
        }
    }
}

void SimElement::setSelected(bool selected)
{
    if (selected)
        setAttribute("selected", "");
    else
        removeAttribute("selected");
}

int SimElement::maxLength() const
{
    return hasAttribute("maxlength") ? leadingInt(attribute("maxlength")) : INT_MAX;
}

int SimElement::size() const
{
    return hasAttribute("size") ? leadingInt(attribute("size")) : 20;
}

std::vector<ElementPtr> SimElement::options() const
{
    std::vector<ElementPtr> out;
    if (tag_ != "select")
        return out;
    std::vector<Ptr> all;
    collect(all);
    for (auto& e : all) {
        if (e->tag() == "option")
            out.push_back(e);
    }
    return out;
}

std::string SimElement::text() const
{
    std::string out;
    walk(
        *this,
        [&](const SimElement& n) {
            if (n.tag_ == "#text")
                out += n.text_;
            return n.tag_ != "#comment" && n.tag_ != "script" && n.tag_ != "style";
        },
        nullptr);
    return out;
}

namespace {

int heldToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

int SimElement::offsetLeft() const
{
    return heldToInt(SimPlacement::of(*this).offsetLeft);
}

int SimElement::offsetTop() const
{
    return heldToInt(SimPlacement::of(*this).offsetTop);
}

int SimElement::offsetWidth() const
{
    return SimPlacement::of(*this).width;
}

int SimElement::offsetHeight() const
{
    return SimPlacement::of(*this).height;
}

ElementPtr SimElement::offsetParent() const
{
    const SimElement* parent = SimPlacement::of(*this).offsetParent;
    return parent ? std::const_pointer_cast<SimElement>(parent->shared_from_this()) : nullptr;
}

bool SimElement::box(int& left, int& top, int& right, int& bottom) const
{
    const SimPlacement p = SimPlacement::of(*this);
    if (!p.shown || p.width <= 0 || p.height <= 0)
        return false;
    // A box with an edge beyond the coordinates is not placed.
    const long long farRight = p.pageLeft + p.width;
    const long long farBottom = p.pageTop + p.height;
    if (p.pageLeft < INT_MIN || p.pageTop < INT_MIN || farRight > INT_MAX || farBottom > INT_MAX)
        return false;
    left = static_cast<int>(p.pageLeft);
    top = static_cast<int>(p.pageTop);
    right = static_cast<int>(farRight);
    bottom = static_cast<int>(farBottom);
    return true;
}

void SimElement::serialize(std::string& out) const
{
    walk(
        *this,
        [&](const SimElement& n) {
            if (n.tag_ == "#text") {
                // The content of script-like elements is written as it is, other text escaped.
                static const std::set<std::string> rawText{"script",  "style",    "xmp",       "iframe",
                                                           "noembed", "noframes", "plaintext", "noscript"};
                out += n.parent_ && rawText.count(n.parent_->tag_) ? n.text_ : escapeText(n.text_);
                return false;
            }
            if (n.tag_ == "#comment") {
                out += "<!--" + n.text_ + "-->";
                return false;
            }
            out += '<' + n.tag_;
            for (const auto& [name, v] : n.attributes_)
                out += ' ' + name + "=\"" + escapeAttribute(v) + '"';
            out += '>';
            // The parser drops a line feed just after these start tags, so a
            // text that begins with one is written after one more.
            static const std::set<std::string> dropLeadingLineFeed{"pre", "textarea", "listing"};
            if (dropLeadingLineFeed.count(n.tag_) && !n.nodes_.empty() && n.nodes_.front()->tag_ == "#text"
                && n.nodes_.front()->text_.starts_with('\n'))
                out += '\n';
            return !isVoidTag(n.tag_);
        },
        [&](const SimElement& n) { out += "</" + n.tag_ + '>'; });
}

void SimElement::serializeContent(std::string& out) const
{
    for (const auto& n : nodes_)
        n->serialize(out);
}

template <class Self, class Enter, class Leave>
void SimElement::walk(Self& root, Enter enter, Leave leave)
{
    // An explicit stack instead of recursion: pages may nest without limit.
    std::vector<std::pair<Self*, std::size_t>> stack;
    if (enter(root))
        stack.emplace_back(&root, 0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next == node->nodes_.size()) {
            if constexpr (!std::is_same_v<Leave, std::nullptr_t>)
                leave(*node);
            stack.pop_back();
            continue;
        }
        Self& child = *node->nodes_[next++];
        if (enter(child))
            stack.emplace_back(&child, 0);
    }
}

std::string SimElement::outerHTML() const
{
    std::string out;
    serialize(out);
    return out;
}

std::string SimElement::innerHTML() const
{
    std::string out;
    serializeContent(out);
    return out;
}

void SimElement::setOuterHTML(const std::string& html)
{
    replaceWith(parseHtmlFragment(html, parent_ && parent_->isElement() ? parent_->tag_ : "body"));
}

void SimElement::setInnerHTML(const std::string& html)
{
    setContent(parseHtmlFragment(html, tag_));
}

ElementPtr SimElement::parentElement() const
{
    if (!parent_ || !parent_->isElement() || parent_->tag_ == "#fragment")
        return nullptr;
    return parent_->shared_from_this();
}

std::vector<ElementPtr> SimElement::children() const
{
    std::vector<ElementPtr> out;
    for (const auto& n : nodes_) {
        if (n->isElement())
            out.push_back(n);
    }
    return out;
}

bool SimElement::isConnected() const
{
    const SimElement* e = this;
    while (e->parent_)
        e = e->parent_;
    auto doc = owner();
    return doc && doc->root().get() == e;
}

void SimElement::append(const Ptr& node)
{
    node->parent_ = this;
    node->setOwner(owner_);
    nodes_.push_back(node);
}

void SimElement::setOwner(const std::weak_ptr<SimDocument>& document)
{
    walk(
        *this,
        [&](SimElement& n) {
            n.owner_ = document;
            return true;
        },
        nullptr);
}

void SimElement::collect(std::vector<Ptr>& out) const
{
    walk(
        *this,
        [&](const SimElement& n) {
            if (&n == this)
                return true;
            if (!n.isElement())
                return false;
            out.push_back(std::const_pointer_cast<SimElement>(n.shared_from_this()));
            return true;
        },
        nullptr);
}

void SimElement::replaceWith(const std::vector<Ptr>& replacement)
{
    SimElement* parent = parent_;
    if (!parent)
        return;
    auto keep = shared_from_this();
    auto& siblings = parent->nodes_;
    auto it = std::find(siblings.begin(), siblings.end(), keep);
    if (it == siblings.end())
        return;
    it = siblings.erase(it);
    for (const auto& n : replacement) {
        n->parent_ = parent;
        n->setOwner(parent->owner_);
    }
    siblings.insert(it, replacement.begin(), replacement.end());
    parent_ = nullptr;
    if (auto doc = owner()) {
        std::vector<Ptr> removed{keep};
        collect(removed);
        doc->elementsRemoved(removed);
    }
}

void SimElement::setContent(const std::vector<Ptr>& nodes)
{
    std::vector<Ptr> removed;
    collect(removed);
    for (auto& n : nodes_)
        n->parent_ = nullptr;
    nodes_.clear();
    for (const auto& n : nodes)
        append(n);
    if (auto doc = owner(); doc && !removed.empty())
        doc->elementsRemoved(removed);
}

} // namespace pel::platform::sim
