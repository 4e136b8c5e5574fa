#include "platform/browser/sim/SimDocument.h"

#include "platform/core/AsciiText.h"

#include "platform/browser/sim/SimBrowser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <set>

namespace pel::platform {
namespace sim {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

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

bool isRawTextTag(const std::string& tag)
{
    return tag == "script" || tag == "style" || tag == "textarea" || tag == "title";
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

class Parser {
public:
    explicit Parser(const std::string& html)
        : html_(html)
    {
    }

    std::vector<SimElement::Ptr> run()
    {
        auto fragment = std::make_shared<SimElement>("#fragment");
        stack_.push_back(fragment.get());
        while (pos_ < html_.size()) {
            if (html_[pos_] == '<' && parseMarkup())
                continue;
            parseText();
        }
        std::vector<SimElement::Ptr> nodes = fragment->nodes();
        fragment->setContent({});
        return nodes;
    }

private:
    SimElement* top() { return stack_.back(); }

    void parseText()
    {
        std::size_t end = html_.find('<', pos_ + 1);
        if (end == std::string::npos)
            end = html_.size();
        top()->append(std::make_shared<SimElement>("#text", html_.substr(pos_, end - pos_)));
        pos_ = end;
    }

    bool parseMarkup()
    {
        if (html_.compare(pos_, 4, "<!--") == 0) {
            std::size_t end = html_.find("-->", pos_ + 4);
            const std::size_t stop = end == std::string::npos ? html_.size() : end;
            top()->append(std::make_shared<SimElement>("#comment", html_.substr(pos_ + 4, stop - pos_ - 4)));
            pos_ = end == std::string::npos ? html_.size() : end + 3;
            return true;
        }
        if (pos_ + 1 >= html_.size())
            return false;
        const char next = html_[pos_ + 1];
        if (next == '!' || next == '?') {
            std::size_t end = html_.find('>', pos_);
            pos_ = end == std::string::npos ? html_.size() : end + 1;
            return true;
        }
        if (next == '/') {
            std::size_t p = pos_ + 2;
            const std::string name = asciiLower(readName(p));
            std::size_t end = html_.find('>', p);
            pos_ = end == std::string::npos ? html_.size() : end + 1;
            closeElement(name);
            return true;
        }
        if (!std::isalpha(static_cast<unsigned char>(next)))
            return false;
        parseStartTag();
        return true;
    }

    std::string readName(std::size_t& p) const
    {
        const std::size_t start = p;
        while (p < html_.size() && !isSpace(html_[p]) && html_[p] != '>' && html_[p] != '/' && html_[p] != '=')
            ++p;
        return html_.substr(start, p - start);
    }

    void skipSpace(std::size_t& p) const
    {
        while (p < html_.size() && isSpace(html_[p]))
            ++p;
    }

    void parseStartTag()
    {
        std::size_t p = pos_ + 1;
        const std::string tag = asciiLower(readName(p));
        auto element = std::make_shared<SimElement>(tag);
        bool selfClosing = false;
        while (p < html_.size()) {
            skipSpace(p);
            if (p >= html_.size())
                break;
            if (html_[p] == '>') {
                ++p;
                break;
            }
            if (html_[p] == '/') {
                selfClosing = true;
                ++p;
                continue;
            }
            std::string name = readName(p);
            if (name.empty()) {
                ++p;
                continue;
            }
            std::string value;
            skipSpace(p);
            if (p < html_.size() && html_[p] == '=') {
                ++p;
                skipSpace(p);
                if (p < html_.size() && (html_[p] == '"' || html_[p] == '\'')) {
                    const char quote = html_[p++];
                    std::size_t end = html_.find(quote, p);
                    if (end == std::string::npos)
                        end = html_.size();
                    value = html_.substr(p, end - p);
                    p = end + 1;
                } else {
                    const std::size_t start = p;
                    while (p < html_.size() && !isSpace(html_[p]) && html_[p] != '>')
                        ++p;
                    value = html_.substr(start, p - start);
                }
            }
            element->addParsedAttribute(asciiLower(name), decodeEntities(value));
        }
        pos_ = std::min(p, html_.size());

        closeImplied(tag);
        top()->append(element);
        if (isRawTextTag(tag) && !selfClosing) {
            const std::size_t end = findEndTag(tag, pos_);
            const std::size_t textEnd = end == std::string::npos ? html_.size() : end;
            if (textEnd > pos_)
                element->append(std::make_shared<SimElement>("#text", html_.substr(pos_, textEnd - pos_)));
            if (end == std::string::npos) {
                pos_ = html_.size();
            } else {
                std::size_t gt = html_.find('>', textEnd);
                pos_ = gt == std::string::npos ? html_.size() : gt + 1;
            }
            return;
        }
        if (!selfClosing && !voidTags().count(tag))
            stack_.push_back(element.get());
    }

    // Where the end tag of `tag` (in any case) starts, from `from` on; npos when there is none.
    std::size_t findEndTag(const std::string& tag, std::size_t from) const
    {
        for (std::size_t at = html_.find("</", from); at != std::string::npos; at = html_.find("</", at + 1)) {
            if (asciiEqualNoCase(std::string_view(html_).substr(at + 2, tag.size()), tag))
                return at;
        }
        return std::string::npos;
    }

    // Elements that an opening tag closes without an end tag.
    void closeImplied(const std::string& tag)
    {
        auto closeIf = [this](std::initializer_list<const char*> tags) {
            for (const char* t : tags) {
                if (stack_.size() > 1 && top()->tag() == t) {
                    stack_.pop_back();
                    return true;
                }
            }
            return false;
        };
        if (tag == "option")
            closeIf({"option"});
        else if (tag == "li")
            closeIf({"li"});
        else if (tag == "p")
            closeIf({"p"});
        else if (tag == "td" || tag == "th")
            closeIf({"td", "th"});
        else if (tag == "tr") {
            closeIf({"td", "th"});
            closeIf({"tr"});
        }
    }

    void closeElement(const std::string& name)
    {
        for (std::size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i]->tag() == name) {
                stack_.resize(i);
                return;
            }
        }
    }

    const std::string& html_;
    std::size_t pos_ = 0;
    std::vector<SimElement*> stack_;
};

} // namespace

std::string decodeEntities(const std::string& text)
{
    if (text.find('&') == std::string::npos)
        return text;
    static const std::pair<const char*, const char*> named[] = {
        {"&amp;", "&"},  {"&lt;", "<"},  {"&gt;", ">"},          {"&quot;", "\""},
        {"&apos;", "'"}, {"&#39;", "'"}, {"&nbsp;", "\xC2\xA0"},
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, replacement] : named) {
                const std::size_t len = std::char_traits<char>::length(entity);
                if (text.compare(i, len, entity) == 0) {
                    out += replacement;
                    i += len;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::vector<SimElement::Ptr> parseHtml(const std::string& html)
{
    return Parser(html).run();
}

// --- SimElement ----------------------------------------------------------------

SimElement::SimElement(std::string tag, std::string text)
    : tag_(std::move(tag))
    , text_(std::move(text))
{
}

SimElement::~SimElement()
{
    for (auto& node : nodes_)
        node->parent_ = nullptr;
}

std::string SimElement::tagName() const
{
    return isElement() ? asciiUpper(tag_) : tag_;
}

std::string SimElement::type() const
{
    if (tag_ == "input") {
        const std::string t = asciiLower(attribute("type"));
        return t.empty() ? "text" : t;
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
    const std::string style = attribute("style");
    std::size_t start = 0;
    while (start <= style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string::npos)
            end = style.size();
        const std::string decl = style.substr(start, end - start);
        const auto colon = decl.find(':');
        if (colon != std::string::npos
            && asciiEqualNoCase(trimmed(std::string_view(decl).substr(0, colon), kWhitespace), name))
            return std::string(trimmed(std::string_view(decl).substr(colon + 1), kWhitespace));
        start = end + 1;
    }
    return {};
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
        setContent({std::make_shared<SimElement>("#text", escapeText(value))});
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
    if (tag_ == "#text")
        return decodeEntities(text_);
    if (tag_ == "#comment" || tag_ == "script" || tag_ == "style")
        return {};
    std::string out;
    for (const auto& n : nodes_)
        out += n->text();
    return out;
}

int SimElement::pixels(const std::string& styleName, const std::string& attributeName) const
{
    const std::string fromStyle = styleProperty(styleName);
    if (!fromStyle.empty())
        return leadingInt(fromStyle);
    if (!attributeName.empty() && hasAttribute(attributeName))
        return leadingInt(attribute(attributeName));
    return 0;
}

bool SimElement::box(int& left, int& top, int& right, int& bottom) const
{
    const int width = offsetWidth();
    const int height = offsetHeight();
    if (width <= 0 || height <= 0)
        return false;
    left = offsetLeft();
    top = offsetTop();
    right = left + width;
    bottom = top + height;
    return true;
}

void SimElement::serialize(std::string& out) const
{
    if (tag_ == "#text") {
        out += text_;
        return;
    }
    if (tag_ == "#comment") {
        out += "<!--" + text_ + "-->";
        return;
    }
    out += '<' + tag_;
    for (const auto& [n, v] : attributes_)
        out += ' ' + n + "=\"" + escapeAttribute(v) + '"';
    out += '>';
    if (voidTags().count(tag_))
        return;
    serializeContent(out);
    out += "</" + tag_ + '>';
}

void SimElement::serializeContent(std::string& out) const
{
    for (const auto& n : nodes_)
        n->serialize(out);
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

std::vector<SimElement::Ptr> SimElement::parseHere(const std::string& html) const
{
    return parseHtml(html);
}

void SimElement::setOuterHTML(const std::string& html)
{
    replaceWith(parseHere(html));
}

void SimElement::setInnerHTML(const std::string& html)
{
    setContent(parseHere(html));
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
    owner_ = document;
    for (auto& n : nodes_)
        n->setOwner(document);
}

void SimElement::collect(std::vector<Ptr>& out) const
{
    for (const auto& n : nodes_) {
        if (!n->isElement())
            continue;
        out.push_back(n);
        n->collect(out);
    }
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

// --- SimDocument ---------------------------------------------------------------

std::shared_ptr<SimDocument> SimDocument::create(const std::string& url, const std::string& html,
                                                 const std::shared_ptr<SimBrowser>& browser)
{
    std::shared_ptr<SimDocument> doc(new SimDocument());
    doc->url_ = url;
    std::vector<SimElement::Ptr> nodes = parseHtml(html);

    SimElement::Ptr root;
    for (const auto& n : nodes) {
        if (n->tag() == "html") {
            root = n;
            break;
        }
    }
    if (!root) {
        root = std::make_shared<SimElement>("html");
        for (const auto& n : nodes)
            root->append(n);
    }
    // Make sure of a body: content outside the head goes into it.
    bool hasBody = false;
    for (const auto& n : root->nodes())
        hasBody = hasBody || n->tag() == "body" || n->tag() == "frameset";
    if (!hasBody) {
        static const std::set<std::string> headTags{"head", "title", "meta", "link", "style", "base"};
        std::vector<SimElement::Ptr> head, content;
        for (const auto& n : root->nodes())
            (headTags.count(n->tag()) ? head : content).push_back(n);
        auto body = std::make_shared<SimElement>("body");
        for (const auto& n : content)
            body->append(n);
        head.push_back(body);
        root->setContent(head);
    }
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

std::vector<ElementPtr> SimDocument::getElementsByTagName(const std::string& tag) const
{
    const std::string wanted = asciiLower(tag);
    std::vector<ElementPtr> out;
    for (const auto& e : allElements()) {
        if (wanted == "*" || e->tag() == wanted)
            out.push_back(e);
    }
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
    for (const auto& e : allElements()) {
        if (e->isFrame()) {
            auto it = frames_.find(e.get());
            if (it != frames_.end())
                out.push_back(EmbeddedObject{e->tagName(), it->second});
        } else if (e->tag() == "object" || e->tag() == "embed") {
            out.push_back(EmbeddedObject{e->tagName(), nullptr});
        }
    }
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
        if (e->tag() == "html" || e->tag() == "body")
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

// --- SimPageWindow ---------------------------------------------------------------

Subscription SimPageWindow::advise(PageWindowEventSink& sink)
{
    return sinks_.connect(&sink);
}

void SimPageWindow::raiseLoad()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* s) { s->onLoad(); });
}

void SimPageWindow::raiseUnload()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* s) { s->onUnload(); });
}

void SimPageWindow::raiseBeforeUnload()
{
    if (!detached_)
        sinks_.deliver([](PageWindowEventSink* s) { s->onBeforeUnload(); });
}

} // namespace sim
} // namespace pel::platform
