#pragma once

#include "platform/browser/ElementStyle.h"
#include "platform/desktop/Listeners.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pel::platform {

class Browser;
class Document;
class PageWindow;
class Element;
using ElementPtr = std::shared_ptr<Element>;
using DocumentPtr = std::shared_ptr<Document>;

// One element of a page. Tag names read in capitals ("DIV"); attribute names are
// compared without regard to case. Positions are in page pixels (see the offset
// members).
class Element {
public:
    virtual ~Element() = default;

    virtual std::string tagName() const = 0;
    virtual std::string id() const = 0;
    virtual std::string name() const = 0;
    // INPUT: its type attribute in lower case, "text" when absent; SELECT:
    // "select-one" or "select-multiple"; TEXTAREA: "textarea"; others "".
    virtual std::string type() const = 0;

    virtual std::string attribute(const std::string& name) const = 0;
    virtual bool hasAttribute(const std::string& name) const = 0;
    virtual void setAttribute(const std::string& name, const std::string& value) = 0;
    virtual void removeAttribute(const std::string& name) = 0;
    // One property of the inline style ("position", "z-index"), as written; the
    // last one when the style names it twice.
    virtual std::string styleProperty(const std::string& name) const = 0;
    // The style the element is drawn with (see ElementStyle).
    virtual ElementStyle currentStyle() const = 0;

    // Form fields. INPUT: its value attribute; TEXTAREA: its text; SELECT: the
    // value of the first selected option (its text when it has no value);
    // OPTION: its value attribute, or its text.
    virtual std::string value() const = 0;
    virtual void setValue(const std::string& value) = 0;
    virtual bool checked() const = 0; // check boxes and radio buttons
    virtual void setChecked(bool checked) = 0;
    virtual bool selected() const = 0; // options
    virtual void setSelected(bool selected) = 0;
    virtual int maxLength() const = 0; // INPUT; a large number when not set
    virtual void setMaxLength(int length) = 0;
    virtual int size() const = 0; // INPUT; 20 when not set
    virtual void setSize(int size) = 0;
    // SELECT: its OPTION elements in order.
    virtual std::vector<ElementPtr> options() const = 0;
    // The text inside the element, markup removed.
    virtual std::string text() const = 0;

    // Placement, as a browser reports it from the inline styles of the element
    // and of the elements above it. A static element sits where its parent's
    // content starts (pages are not laid out as flowing text); a relative one is
    // moved from there by its left and top; an absolute one is placed by them in
    // its nearest positioned ancestor, or the page; a fixed one in the page. An
    // absolute or fixed element without left (top) keeps its static place on
    // that axis. HTML and BODY are the page: their corner is at 0, 0.
    //
    // offsetParent: the nearest positioned element above (position other than
    // static); for a static element also the nearest TD, TH or TABLE; else the
    // BODY. None for HTML, BODY, a fixed element, an element not shown and an
    // element outside a document's body.
    // offsetLeft, offsetTop: the distance of the element's corner from its
    // offset parent's (from the page's without one), held at the limits of int.
    // offsetWidth, offsetHeight: the inline style's width and height, or the
    // element's width and height attributes (frames, images, tables).
    // An element that is not shown ("display: none" on it or above it) reads 0
    // for all four.
    virtual ElementPtr offsetParent() const = 0;
    virtual int offsetLeft() const = 0;
    virtual int offsetTop() const = 0;
    virtual int offsetWidth() const = 0;
    virtual int offsetHeight() const = 0;
    virtual int zIndex() const = 0; // of the inline style; 0 when not set

    // The markup of the element with its content, and of its content alone.
    // Setting outerHTML replaces the element by the parsed markup (the empty
    // text removes it from the page).
    virtual std::string outerHTML() const = 0;
    virtual void setOuterHTML(const std::string& html) = 0;
    virtual std::string innerHTML() const = 0;
    virtual void setInnerHTML(const std::string& html) = 0;

    virtual ElementPtr parentElement() const = 0;
    virtual std::vector<ElementPtr> children() const = 0;
    // False once the element has been taken out of its document.
    virtual bool isConnected() const = 0;
};

// The events of a page window (the script window of one document).
class PageWindowEventSink {
public:
    virtual ~PageWindowEventSink() = default;
    virtual void onLoad() {}
    virtual void onUnload() {}
    virtual void onBeforeUnload() {}
};

// The script window of one document. Each loaded document has its own; a page
// window of a document that has been navigated away from raises no more events.
class PageWindow {
public:
    virtual ~PageWindow() = default;
    virtual DocumentPtr document() const = 0;
    // Connects a sink until the subscription goes.
    [[nodiscard]] virtual Subscription advise(PageWindowEventSink& sink) = 0;
};

// An embedded object of a document: a frame's browser, or another kind of
// embedded object (a plug-in), which has no browser.
struct EmbeddedObject {
    std::string tagName;              // "IFRAME", "FRAME", "OBJECT", "EMBED"
    std::shared_ptr<Browser> browser; // null when the object is not a browser
};

// The bounds of place and size that a positioned element must keep, in page
// pixels: its top and left between their lowest and highest (both allowed),
// its height and width outside their ranges (the ends are outside).
struct PlacementBounds {
    int minTop = 5, maxTop = 800;
    int minLeft = 5, maxLeft = 800;
    int heightLow = 100, heightHigh = 600;
    int widthLow = 100, widthHigh = 600;
};

// The first bound, in this order, that an element at (left, top) of that
// height and width breaks; None when it keeps them all.
enum class BrokenBound { None, MinTop, MaxTop, MinLeft, MaxLeft, Height, Width };
BrokenBound brokenBound(const PlacementBounds& bounds, int left, int top, int height, int width);

// One element that a sweep of placements measured (see sweepPlacements()).
struct MeasuredPlacement {
    int left = 0, top = 0, height = 0, width = 0; // offsetLeft, offsetTop, offsetHeight, offsetWidth
    bool removed = false;                         // it broke a bound and left the page
};

// The answers of a document's asynchronous questions. Each is given exactly
// once, at once or on a later turn of the event loop, never by throwing; a
// document that cannot be read (its page went on, its browser went away, it
// does not answer) gives the empty answer.
using FramesFound = std::function<void(std::vector<std::shared_ptr<Browser>>)>;
using PlacementsSwept = std::function<void(std::vector<MeasuredPlacement>)>;

// An HTML document: a loaded page, a frame's page or a detached document.
class Document {
public:
    virtual ~Document() = default;

    virtual std::string url() const = 0;
    virtual std::string title() const = 0;
    // The document's name as the browser shows it: its title, or the last part
    // of its address when it has none.
    virtual std::string nameProp() const = 0;
    // "uninitialized", "loading", "interactive" or "complete".
    virtual std::string readyState() const = 0;

    // The page window; none for a detached document.
    virtual std::shared_ptr<PageWindow> parentWindow() const = 0;
    virtual ElementPtr documentElement() const = 0;
    virtual ElementPtr body() const = 0;
    // The elements with the tag (any case; "*" for all), in document order: all
    // of them, or the first `limit` ones (a page is walked no further than that).
    static constexpr std::size_t kAllElements = static_cast<std::size_t>(-1);
    virtual std::vector<ElementPtr> getElementsByTagName(const std::string& tag,
                                                         std::size_t limit = kAllElements) const = 0;
    virtual ElementPtr getElementById(const std::string& id) const = 0;
    // The frames and other embedded objects, in document order.
    virtual std::vector<EmbeddedObject> embeddedObjects() const = 0;
    // The browsers of the frames among the first `limit` embedded objects, in
    // document order (other embedded objects hold no page and are passed
    // over). A browser that lives elsewhere answers on a later turn.
    virtual void findFrames(std::size_t limit, FramesFound found) const;
    // Removes the positioned elements that break `bounds`, tag by tag: for
    // each tag in turn its first `limitPerTag` elements, taken when its turn
    // comes (so after the removals of the tags before it), are examined in
    // document order. One that is still on the page, has an id, an offset
    // other than 0 and a position in its own inline style is measured; when
    // it breaks a bound it is removed (its outerHTML set to ""). The answer
    // lists what was measured, in that order. A browser that lives elsewhere
    // does all of it inside the page, in one request, and answers on a later
    // turn; this one reads and removes each element in turn.
    virtual void sweepPlacements(const std::vector<std::string>& tags, std::size_t limitPerTag,
                                 const PlacementBounds& bounds, PlacementsSwept swept) const;
};

// A detached document parsed from markup, as a script creates one to read HTML
// text: no page window, no frames loaded.
DocumentPtr createDetachedDocument(const std::string& html = {});

} // namespace pel::platform
