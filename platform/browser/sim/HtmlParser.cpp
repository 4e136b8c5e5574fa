#include "platform/browser/sim/HtmlParser.h"

#include "platform/browser/sim/RawMarkup.h"
#include "platform/core/AsciiText.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace pel::platform::sim {
namespace {

// The parse result of gumbo, destroyed with the object.
class GumboParse {
public:
    GumboParse(const std::string& html, GumboTag context)
    {
        options_.fragment_context = context;
        options_.fragment_namespace = GUMBO_NAMESPACE_HTML;
        // No parse error is kept: nothing reads them, and each one copies the
        // stack of open elements, which makes deep unclosed markup take time
        // and memory in the square of its depth.
        options_.max_errors = 0;
        output_ = gumbo_parse_with_options(&options_, html.data(), html.size());
    }
    ~GumboParse() { gumbo_destroy_output(&options_, output_); }
    GumboParse(const GumboParse&) = delete;
    GumboParse& operator=(const GumboParse&) = delete;

    const GumboNode* root() const { return output_->root; }

private:
    GumboOptions options_ = kGumboDefaultOptions;
    GumboOutput* output_ = nullptr;
};

// The name of an element whose tag gumbo does not know, read from the text of
// its start tag (see readTagName()). The text can begin with empty end tags
// "</>" that the tokenizer ignored just before the start tag.
std::string unknownTagName(std::string_view text)
{
    while (text.starts_with("</>"))
        text.remove_prefix(3);
    if (!text.starts_with('<'))
        return {};
    return readTagName(text, 1);
}

std::string tagNameOf(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    if (element.original_tag.data == nullptr)
        return {};
    return unknownTagName(std::string_view(element.original_tag.data, element.original_tag.length));
}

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

// The text of the text nodes of character data parsed on its own, as the
// content of a body: character references decoded, line ends made LF.
std::string decodedText(std::string_view characters)
{
    const GumboParse parse(std::string(characters), GUMBO_TAG_BODY);
    std::string text;
    std::vector<const GumboNode*> pending{parse.root()};
    while (!pending.empty()) {
        const GumboNode* node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            const GumboVector& children = node->v.element.children;
            for (unsigned i = children.length; i-- > 0;)
                pending.push_back(static_cast<const GumboNode*>(children.data[i]));
        } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
            text += node->v.text.text;
        }
    }
    return text;
}

// A piece of the parsed markup, as offsets into it; empty when it is not part of it.
struct SourceSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool known = false;
};

SourceSpan spanOf(std::string_view source, const GumboStringPiece& piece)
{
    if (piece.data == nullptr || piece.data < source.data()
        || piece.data + piece.length > source.data() + source.size())
        return {};
    const auto begin = static_cast<std::size_t>(piece.data - source.data());
    return {begin, begin + piece.length, true};
}

// Where the markup of a node and of everything in it ends, as far as the parse
// recorded it: the end of the latest tag or text along its last descendants.
std::size_t markupEnd(std::string_view source, const GumboNode& node)
{
    std::size_t end = 0;
    const auto reach = [&end](const SourceSpan& span) {
        if (span.known)
            end = std::max(end, span.end);
    };
    for (const GumboNode* n = &node; n != nullptr;) {
        if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) {
            reach(spanOf(source, n->v.text.original_text));
            break;
        }
        reach(spanOf(source, n->v.element.original_tag));
        reach(spanOf(source, n->v.element.original_end_tag));
        const GumboVector& children = n->v.element.children;
        n = children.length ? static_cast<const GumboNode*>(children.data[children.length - 1]) : nullptr;
    }
    return end;
}

bool isFormEnd(const RawToken& token)
{
    return token.kind == RawToken::Kind::EndTag && token.name == "form";
}

// The text that gumbo (0.10) moved out of a form: at "</form>" it takes the
// form off the stack of open elements before inserting the text read just
// before the end tag, so that text lands after the form, run together with any
// text that follows the end tag. A browser keeps it as the form's last node.
struct FormTextSplit {
    std::string inForm;
    std::string after;
};

// The split of `text` when it is such text following `form`: its markup began
// while the form was still open (nothing but tags lies between the form's
// content and the text, and none of them ended the form) and runs on across
// the form's end tag.
std::optional<FormTextSplit> textCutOffFromForm(std::string_view source, const GumboNode& form, const GumboNode& text)
{
    if (form.type != GUMBO_NODE_ELEMENT || form.v.element.tag != GUMBO_TAG_FORM
        || form.v.element.tag_namespace != GUMBO_NAMESPACE_HTML
        || (text.type != GUMBO_NODE_TEXT && text.type != GUMBO_NODE_WHITESPACE))
        return std::nullopt;
    const SourceSpan textSpan = spanOf(source, text.v.text.original_text);
    const std::size_t formEnd = markupEnd(source, form);
    if (!textSpan.known || formEnd == 0 || formEnd > textSpan.begin)
        return std::nullopt;
    for (const RawToken& token : readRawMarkup(source.substr(formEnd, textSpan.begin - formEnd)))
        if (token.kind == RawToken::Kind::Text || isFormEnd(token))
            return std::nullopt;
    const std::string_view markup = source.substr(textSpan.begin, textSpan.end - textSpan.begin);
    std::string before;
    for (const RawToken& token : readRawMarkup(markup)) {
        if (isFormEnd(token)) {
            const std::string_view all = text.v.text.text;
            if (before.empty() || !all.starts_with(before))
                return std::nullopt;
            return FormTextSplit{before, std::string(all.substr(before.size()))};
        }
        if (token.kind == RawToken::Kind::Text)
            before += decodedText(markup.substr(token.begin, token.end - token.begin));
    }
    return std::nullopt;
}

// Appends the converted children of a gumbo element to `parent`, all the way
// down, without recursion. `source` is the markup parsed.
void appendChildren(std::string_view source, SimElement& parent, const GumboVector& children)
{
    struct Pending {
        const GumboNode* node; // null: a text node of `text`
        SimElement* parent;
        int depth;
        std::optional<std::string> text; // the text of a text node, where it differs from the parse
        std::string formTail;            // text to append after the children of an element
    };
    std::vector<Pending> pending;
    const auto push = [&pending, source](const GumboVector& nodes, SimElement* into, int depth) {
        std::string carried; // the text that belongs at the end of the node before
        for (unsigned i = nodes.length; i-- > 0;) {
            const auto* node = static_cast<const GumboNode*>(nodes.data[i]);
            Pending item{node, into, depth, std::nullopt, std::move(carried)};
            carried.clear();
            if (i > 0) {
                if (auto split = textCutOffFromForm(source, *static_cast<const GumboNode*>(nodes.data[i - 1]), *node)) {
                    item.text = std::move(split->after);
                    carried = std::move(split->inForm);
                }
            }
            if (!item.text || !item.text->empty())
                pending.push_back(std::move(item));
        }
    };
    push(children, &parent, 1);
    while (!pending.empty()) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        SimElement::Ptr converted =
            item.text ? std::make_shared<SimElement>("#text", *item.text) : convertNode(*item.node);
        if (!converted)
            continue;
        item.parent->append(converted);
        if (item.node && (item.node->type == GUMBO_NODE_ELEMENT || item.node->type == GUMBO_NODE_TEMPLATE)) {
            const bool nest = item.depth < kMaxElementDepth;
            SimElement* into = nest ? converted.get() : item.parent;
            if (!item.formTail.empty())
                pending.push_back({nullptr, into, item.depth, std::move(item.formTail), {}});
            push(item.node->v.element.children, into, nest ? item.depth + 1 : item.depth);
        }
    }
}

} // namespace

SimElement::Ptr parseHtmlDocument(const std::string& html)
{
    const GumboParse parse(html, GUMBO_TAG_LAST);
    SimElement::Ptr root = convertNode(*parse.root());
    appendChildren(html, *root, parse.root()->v.element.children);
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
    appendChildren(html, holder, parse.root()->v.element.children);
    std::vector<SimElement::Ptr> nodes = holder.nodes();
    holder.setContent({});
    return nodes;
}

} // namespace pel::platform::sim
