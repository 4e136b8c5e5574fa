#include "platform/browser/sim/HtmlParser.h"

#include "platform/core/AsciiText.h"

#include <gumbo.h>

#include <memory>
#include <string_view>
#include <vector>

namespace pel::platform::sim {
namespace {

// The parse result of gumbo, destroyed with the object.
class GumboParse {
public:
    GumboParse(const std::string& html, GumboTag context)
    {
        GumboOptions options = kGumboDefaultOptions;
        options.fragment_context = context;
        options.fragment_namespace = GUMBO_NAMESPACE_HTML;
        output_ = gumbo_parse_with_options(&options, html.data(), html.size());
    }
    ~GumboParse() { gumbo_destroy_output(&kGumboDefaultOptions, output_); }
    GumboParse(const GumboParse&) = delete;
    GumboParse& operator=(const GumboParse&) = delete;

    const GumboNode* root() const { return output_->root; }

private:
    GumboOutput* output_ = nullptr;
};

// The name of an element whose tag gumbo does not know, read from the text of
// its start tag as the tokenizer reads a tag name: up to white space, "/" or
// ">", ASCII letters in lower case and NUL as U+FFFD. The text can begin with
// empty end tags "</>" that the tokenizer ignored just before the start tag.
std::string unknownTagName(std::string_view text)
{
    while (text.starts_with("</>"))
        text.remove_prefix(3);
    if (!text.starts_with('<'))
        return {};
    std::string name;
    for (const char c : text.substr(1)) {
        if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ' || c == '/' || c == '>')
            break;
        if (c == '\0')
            name += "\xEF\xBF\xBD";
        else
            name += asciiLowerChar(c);
    }
    return name;
}

std::string tagNameOf(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    if (element.original_tag.data == nullptr)
        return {};
    return unknownTagName(std::string_view(element.original_tag.data, element.original_tag.length));
}

// Elements nest at most this deep; deeper ones are flattened into their
// ancestor at that depth, as browsers do, so that no walk of the tree runs deep.
constexpr int kMaxDepth = 512;

// One node of gumbo's tree without its children; nothing for the document node.
SimElement::Ptr convertNode(const GumboNode& node)
{
    switch (node.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement& e = node.v.element;
        auto element = std::make_shared<SimElement>(tagNameOf(e));
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            // A name that began with a NUL character arrives empty: it could not be
            // written out and read back as itself, so it is not kept.
            if (!*a->name)
                continue;
            element->addParsedAttribute(asciiLower(a->name), a->value);
        }
        return element;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE: return std::make_shared<SimElement>("#text", node.v.text.text);
    case GUMBO_NODE_COMMENT: return std::make_shared<SimElement>("#comment", node.v.text.text);
    case GUMBO_NODE_DOCUMENT: return nullptr;
    }
    return nullptr;
}

// Appends the converted children of a gumbo element to `parent`, all the way
// down, without recursion.
void appendChildren(SimElement& parent, const GumboVector& children)
{
    struct Pending {
        const GumboNode* node;
        SimElement* parent;
        int depth;
    };
    std::vector<Pending> pending;
    const auto push = [&pending](const GumboVector& nodes, SimElement* into, int depth) {
        for (unsigned i = nodes.length; i-- > 0;)
            pending.push_back({static_cast<const GumboNode*>(nodes.data[i]), into, depth});
    };
    push(children, &parent, 1);
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        SimElement::Ptr converted = convertNode(*item.node);
        if (!converted)
            continue;
        item.parent->append(converted);
        if (item.node->type == GUMBO_NODE_ELEMENT || item.node->type == GUMBO_NODE_TEMPLATE) {
            const bool nest = item.depth < kMaxDepth;
            push(item.node->v.element.children, nest ? converted.get() : item.parent,
                 nest ? item.depth + 1 : item.depth);
        }
    }
}

} // namespace

SimElement::Ptr parseHtmlDocument(const std::string& html)
{
    const GumboParse parse(html, GUMBO_TAG_LAST);
    SimElement::Ptr root = convertNode(*parse.root());
    appendChildren(*root, parse.root()->v.element.children);
    return root;
}

std::vector<SimElement::Ptr> parseHtmlFragment(const std::string& html, const std::string& context)
{
    GumboTag contextTag = gumbo_tag_enum(context.c_str());
    if (contextTag == GUMBO_TAG_UNKNOWN || contextTag == GUMBO_TAG_HTML)
        contextTag = GUMBO_TAG_BODY;
    const GumboParse parse(html, contextTag);
    // A fragment's nodes are the children of the "html" element that the parser makes for it.
    SimElement holder("#fragment");
    appendChildren(holder, parse.root()->v.element.children);
    std::vector<SimElement::Ptr> nodes = holder.nodes();
    holder.setContent({});
    return nodes;
}

} // namespace pel::platform::sim
