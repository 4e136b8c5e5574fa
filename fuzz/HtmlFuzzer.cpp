// HTML of the simulated pages (platform/browser/sim): markup of any bytes is parsed
// into nodes, written back as markup and parsed again.
//
// Oracles:
// - round trip: the markup written from a parse parses into nodes that write the
//   same markup again (writing is a fixed point after one parse). Some trees are
//   ones that markup cannot write, in every browser, and read back otherwise:
//   - trees that the parser built by its recovery from misnested markup:
//     content moved out of a table, formatting elements rebuilt across blocks,
//     a form inside a form, an "a" or "nobr" inside one of its own kind, a list
//     item left inside another by a form's end tag;
//   - elements nested deeper than the pages keep (kMaxElementDepth), which are
//     flattened into their ancestor at that depth;
//   - a "plaintext" element: everything after its start tag reads back as its
//     text, its end tag included;
//   - preformatted text that begins with a carriage return, which reads back as
//     a line feed that the parser drops.
//   Their markup is only written and read back (under the sanitizers) without a
//   check of what it reads back as. The parser library reads a carriage return
//   as a line feed, and control characters and noncharacters as U+FFFD, wherever
//   they stand in markup, while a character reference can still put them into
//   the tree: the markup read back is compared with the written markup as the
//   library reads it;
// - the tree: collect() lists exactly the elements below a node in document
//   order (checked against a walk of the harness's own), and the page box of
//   every element (of the first few hundred, on large markup) is a real
//   rectangle (right of left, below top) whatever numbers its style holds.
//
// Inputs reach 64 KB (see its line in CMakeLists.txt), with tight limits of time
// and memory: deep unclosed markup must parse in time and memory linear in its
// size.

#include "fuzz/FuzzCheck.h"
#include "platform/browser/sim/HtmlParser.h"
#include "platform/browser/sim/RawMarkup.h"
#include "platform/browser/sim/SimElement.h"
#include "platform/core/Utf8.h"

#include <gumbo.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using pel::fuzz::printable;
using pel::platform::readCodePoint;
using pel::platform::sim::kMaxElementDepth;
using pel::platform::sim::parseHtmlFragment;
using pel::platform::sim::readAsReplacement;
using pel::platform::sim::SimElement;

std::string markupOf(const std::vector<SimElement::Ptr>& nodes)
{
    std::string out;
    for (const auto& n : nodes)
        out += n->outerHTML();
    return out;
}

// The elements below `root` in document order, by a walk with a stack of its own.
std::vector<SimElement*> elementsBelow(const SimElement& root)
{
    std::vector<SimElement*> out;
    std::vector<std::pair<const SimElement*, std::size_t>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next == node->nodes().size()) {
            stack.pop_back();
            continue;
        }
        SimElement* child = node->nodes()[next++].get();
        if (child->isElement()) {
            out.push_back(child);
            stack.emplace_back(child, 0);
        }
    }
    return out;
}

// True for the elements of the HTML parser's "special" category, but for
// address, div and p: a list item's start tag looks for an open list item to
// close only up to the nearest of them.
bool stopsListItemClosing(std::string_view tag)
{
    static const std::set<std::string_view> kStops = {
        "applet",   "area",   "article", "aside",     "base",       "basefont", "bgsound",  "blockquote", "body",
        "br",       "button", "caption", "center",    "col",        "colgroup", "dd",       "details",    "dir",
        "dl",       "dt",     "embed",   "fieldset",  "figcaption", "figure",   "footer",   "form",       "frame",
        "frameset", "h1",     "h2",      "h3",        "h4",         "h5",       "h6",       "head",       "header",
        "hgroup",   "hr",     "html",    "iframe",    "img",        "input",    "keygen",   "li",         "link",
        "listing",  "main",   "marquee", "menu",      "meta",       "nav",      "noembed",  "noframes",   "noscript",
        "object",   "ol",     "param",   "plaintext", "pre",        "script",   "search",   "section",    "select",
        "source",   "style",  "summary", "table",     "tbody",      "td",       "template", "textarea",   "tfoot",
        "th",       "thead",  "title",   "tr",        "track",      "ul",       "wbr",      "xmp"};
    return kStops.count(tag) != 0;
}

// True when `e` is a list item ("li", or "dd" and "dt") that its own start tag
// would close an ancestor for: one of its kind lies above it with no stop of
// stopsListItemClosing() between. `<li><form><li><n></form><li>` builds one: the
// end tag of the form leaves the second item open, and the third item goes into
// the first, which markup cannot write.
bool isListItemInAnother(const SimElement& e, const SimElement& top)
{
    const std::string& tag = e.tag();
    const bool li = tag == "li";
    if (!li && tag != "dd" && tag != "dt")
        return false;
    for (const SimElement* up = e.parentNode(); up && up != top.parentNode(); up = up->parentNode()) {
        const std::string& above = up->tag();
        if (li ? above == "li" : (above == "dd" || above == "dt"))
            return true;
        if (stopsListItemClosing(above))
            return false;
    }
    return false;
}

// True when `e` is a pre, textarea or listing element whose text begins with a
// carriage return (from a character reference): markup reads it as a line feed,
// which the parser then drops.
bool beginsWithCarriageReturn(const SimElement& e)
{
    if (e.tag() != "pre" && e.tag() != "textarea" && e.tag() != "listing")
        return false;
    const auto& nodes = e.nodes();
    return !nodes.empty() && nodes.front()->tag() == "#text" && nodes.front()->rawText().starts_with('\r');
}

// True when the tree holds what markup cannot write: a "plaintext" element, a
// form, "a" or "nobr" element inside another of its kind, a list item inside
// another that its start tag would close, or preformatted text that begins with
// a carriage return.
bool holdsWhatMarkupCannotWrite(const SimElement& top, const std::vector<SimElement*>& below)
{
    if (top.tag() == "plaintext" || beginsWithCarriageReturn(top))
        return true;
    for (const SimElement* e : below) {
        const std::string& tag = e->tag();
        if (tag == "plaintext" || isListItemInAnother(*e, top) || beginsWithCarriageReturn(*e))
            return true;
        if (tag != "form" && tag != "a" && tag != "nobr")
            continue;
        for (const SimElement* up = e->parentNode(); up; up = up->parentNode()) {
            if (up->tag() == tag)
                return true;
            if (up == &top)
                break;
        }
    }
    return false;
}

// Where a node's own markup begins in the input; npos when the parser made it.
std::size_t sourceOffset(const GumboNode& node)
{
    const bool element = node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
    if (element ? node.v.element.original_tag.data == nullptr : node.v.text.original_text.data == nullptr)
        return std::string::npos;
    return element ? node.v.element.start_pos.offset : node.v.text.start_pos.offset;
}

// True when gumbo's parse of `html` (as a fragment in a body, as the pages parse
// it) nests elements deeper than the pages keep, or rebuilt nodes by the
// adoption agency or moved them out of a table, which puts them in document
// order after nodes whose markup came later. The flags
// gumbo sets tell some of these; the order tells the rest (content moved out of
// a table into a formatting element that the parser rebuilt carries no flag).
bool builtByRecovery(const std::string& html)
{
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.max_errors = 0; // as the pages parse: kept errors cost the square of the depth
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    constexpr int kRebuilt = GUMBO_INSERTION_ADOPTION_AGENCY_CLONED | GUMBO_INSERTION_ADOPTION_AGENCY_MOVED
                             | GUMBO_INSERTION_FOSTER_PARENTED;
    bool found = false;
    std::size_t latest = 0; // the latest markup of the nodes met so far
    std::vector<std::pair<const GumboNode*, int>> pending{{output->root, 0}};
    while (!pending.empty() && !found) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Deeper elements are flattened into their ancestor, which markup cannot write.
        found = (node->parse_flags & kRebuilt) != 0 || depth >= kMaxElementDepth;
        // A formatting element that the parser opened again keeps the markup of
        // the one it copies; it is written and read back as its own tag.
        const bool copy = (node->parse_flags & GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT) != 0;
        if (const std::size_t at = sourceOffset(*node); at != std::string::npos && !copy) {
            found = found || at < latest;
            latest = std::max(latest, at);
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        // In reverse, so that the children come off the stack in document order.
        for (unsigned i = node->v.element.children.length; i-- > 0;)
            pending.emplace_back(static_cast<const GumboNode*>(node->v.element.children.data[i]), depth + 1);
    }
    gumbo_destroy_output(&options, output);
    return found;
}

constexpr std::size_t kBoxesChecked = 256;

// Checks the tree below `top`; true when it holds what markup cannot write.
bool checkTree(const SimElement::Ptr& top)
{
    const std::vector<SimElement*> walked = elementsBelow(*top);
    std::vector<SimElement::Ptr> collected;
    top->collect(collected);
    FUZZ_CHECK(collected.size() == walked.size(), "collect() listed " + std::to_string(collected.size())
                                                      + " elements, the walk " + std::to_string(walked.size()));
    for (std::size_t i = 0; i < walked.size(); ++i)
        FUZZ_CHECK(collected[i].get() == walked[i], "collect() out of document order at " + std::to_string(i));
    // The box of an element walks its ancestors: on deep markup the boxes of the
    // first kBoxesChecked elements are checked, so that the oracle stays linear.
    std::vector<SimElement*> all(walked.begin(), walked.begin() + std::min(walked.size(), kBoxesChecked));
    if (top->isElement())
        all.push_back(top.get());
    for (SimElement* e : all) {
        int left = 0, topEdge = 0, right = 0, bottom = 0;
        if (e->box(left, topEdge, right, bottom))
            FUZZ_CHECK(right > left && bottom > topEdge, "box of <" + printable(e->tag()) + "> " + std::to_string(left)
                                                             + "," + std::to_string(topEdge) + " to "
                                                             + std::to_string(right) + "," + std::to_string(bottom));
    }
    return holdsWhatMarkupCannotWrite(*top, walked);
}

// `markup` (UTF-8, as the pages write it) as the parser library reads it: CR LF
// and CR as LF, and what is not UTF-8 and the code points of readAsReplacement()
// as U+FFFD.
std::string asTheParserReadsIt(const std::string& markup)
{
    std::string out;
    out.reserve(markup.size());
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '\r') {
            out += '\n';
            i += (i + 1 < markup.size() && markup[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        std::size_t length = 1;
        const char32_t c = readCodePoint(markup, i, length);
        if (c == 0xFFFD || readAsReplacement(c))
            out += "\xEF\xBF\xBD";
        else
            out.append(markup, i, length);
        i += length;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::vector<SimElement::Ptr> nodes = parseHtmlFragment(html);
    bool unwritable = builtByRecovery(html);
    for (const auto& n : nodes)
        unwritable = checkTree(n) || unwritable;
    const std::string once = markupOf(nodes);
    const std::string twice = markupOf(parseHtmlFragment(once));
    const std::string expected = asTheParserReadsIt(once);
    FUZZ_CHECK(unwritable || twice == expected, "markup written from a parse changed when parsed again\ninput: \""
                                                    + printable(html) + "\"\nonce:  \"" + printable(expected)
                                                    + "\"\ntwice: \"" + printable(twice) + "\"");
    return 0;
}
