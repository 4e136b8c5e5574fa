// HTML of the simulated pages (platform/browser/sim): markup of any bytes is parsed
// into nodes, written back as markup and parsed again.
//
// Oracles:
// - round trip: the markup written from a parse parses into nodes that write the
//   same markup again (writing is a fixed point after one parse);
// - the tree: collect() lists exactly the elements below a node in document
//   order (checked against a walk of the harness's own), and the page box of
//   every element is a real rectangle (right of left, below top) whatever
//   numbers its style holds.

#include "fuzz/FuzzCheck.h"
#include "platform/browser/sim/HtmlParser.h"
#include "platform/browser/sim/SimElement.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using pel::fuzz::printable;
using pel::platform::sim::parseHtmlFragment;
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

void checkTree(const SimElement::Ptr& top)
{
    const std::vector<SimElement*> walked = elementsBelow(*top);
    std::vector<SimElement::Ptr> collected;
    top->collect(collected);
    FUZZ_CHECK(collected.size() == walked.size(), "collect() listed " + std::to_string(collected.size())
                                                      + " elements, the walk " + std::to_string(walked.size()));
    for (std::size_t i = 0; i < walked.size(); ++i)
        FUZZ_CHECK(collected[i].get() == walked[i], "collect() out of document order at " + std::to_string(i));
    std::vector<SimElement*> all = walked;
    if (top->isElement())
        all.push_back(top.get());
    for (SimElement* e : all) {
        int left = 0, topEdge = 0, right = 0, bottom = 0;
        if (e->box(left, topEdge, right, bottom))
            FUZZ_CHECK(right > left && bottom > topEdge, "box of <" + printable(e->tag()) + "> " + std::to_string(left)
                                                             + "," + std::to_string(topEdge) + " to "
                                                             + std::to_string(right) + "," + std::to_string(bottom));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::vector<SimElement::Ptr> nodes = parseHtmlFragment(html);
    for (const auto& n : nodes)
        checkTree(n);
    const std::string once = markupOf(nodes);
    const std::string twice = markupOf(parseHtmlFragment(once));
    FUZZ_CHECK(twice == once, "markup written from a parse changed when parsed again\ninput: \"" + printable(html)
                                  + "\"\nonce:  \"" + printable(once) + "\"\ntwice: \"" + printable(twice) + "\"");
    return 0;
}
