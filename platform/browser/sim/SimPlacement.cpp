#include "platform/browser/sim/SimPlacement.h"

#include "platform/browser/sim/InlineStyle.h"
#include "platform/browser/sim/SimElement.h"

#include <optional>

namespace pel::platform::sim {
namespace {

// The element above `e`, none at the top of a tree or of a parsed fragment.
const SimElement* parentOf(const SimElement& e)
{
    const SimElement* p = e.parentNode();
    return p && p->isElement() ? p : nullptr;
}

// HTML and BODY are the page itself: their corner is the page's.
bool isPage(const SimElement& e)
{
    return e.tag() == "html" || e.tag() == "body";
}

bool isPositioned(const SimElement& e)
{
    return e.ownStyle().position != "static";
}

// The nearest positioned element above `e` that is not the page; none when the
// page itself holds it.
const SimElement* containingBlock(const SimElement& e)
{
    for (const SimElement* p = parentOf(e); p && !isPage(*p); p = parentOf(*p)) {
        if (isPositioned(*p))
            return p;
    }
    return nullptr;
}

// The page coordinate of the element's corner along one axis; `along` picks the
// axis (left or top). A loop over the elements above it, never a recursion.
long long pageEdge(const SimElement& element, std::optional<int> ElementStyle::*along)
{
    long long edge = 0;
    const SimElement* e = &element;
    while (e && !isPage(*e)) {
        const ElementStyle style = e->ownStyle();
        const std::optional<int> by = style.*along;
        if (style.position == "static" || !by) {
            // Where the parent's content starts (for absolute and fixed elements
            // without a value, their place in the flow).
            e = parentOf(*e);
        } else if (style.position == "relative" || style.position == "sticky") {
            edge += *by;
            e = parentOf(*e);
        } else if (style.position == "absolute") {
            edge += *by;
            e = containingBlock(*e);
        } else { // fixed: placed in the page
            edge += *by;
            break;
        }
    }
    return edge;
}

bool isShown(const SimElement& element)
{
    for (const SimElement* e = &element; e; e = parentOf(*e)) {
        if (e->ownStyle().display == "none")
            return false;
    }
    return true;
}

// The nearest positioned element above, for a static element also the nearest
// TD, TH or TABLE, else the BODY; none for the page itself, a fixed element or
// an element outside a body.
const SimElement* offsetParentOf(const SimElement& element, const ElementStyle& style)
{
    if (isPage(element) || style.position == "fixed")
        return nullptr;
    for (const SimElement* p = parentOf(element); p; p = parentOf(*p)) {
        if (p->tag() == "body")
            return p;
        if (p->tag() == "html")
            return nullptr;
        if (isPositioned(*p))
            return p;
        if (style.position == "static" && (p->tag() == "td" || p->tag() == "th" || p->tag() == "table"))
            return p;
    }
    return nullptr;
}

// A width or height: the inline style's, else the element's attribute of that
// name (frames, images, tables), else 0.
int extent(const SimElement& element, const std::optional<int>& fromStyle, const char* attribute)
{
    if (fromStyle)
        return *fromStyle;
    if (element.hasAttribute(attribute)) {
        const std::optional<int> fromAttribute = parseCssPixels(element.attribute(attribute));
        if (fromAttribute && *fromAttribute > 0)
            return *fromAttribute;
    }
    return 0;
}

} // namespace

SimPlacement SimPlacement::of(const SimElement& element)
{
    SimPlacement p;
    if (!element.isElement() || !isShown(element))
        return p;
    p.shown = true;
    const ElementStyle style = element.ownStyle();
    p.width = extent(element, style.width, "width");
    p.height = extent(element, style.height, "height");
    if (isPage(element))
        return p;
    p.pageLeft = pageEdge(element, &ElementStyle::left);
    p.pageTop = pageEdge(element, &ElementStyle::top);
    p.offsetParent = offsetParentOf(element, style);
    p.offsetLeft = p.pageLeft;
    p.offsetTop = p.pageTop;
    if (p.offsetParent) {
        p.offsetLeft -= pageEdge(*p.offsetParent, &ElementStyle::left);
        p.offsetTop -= pageEdge(*p.offsetParent, &ElementStyle::top);
    }
    return p;
}

} // namespace pel::platform::sim
