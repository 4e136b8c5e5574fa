#pragma once

#include "platform/browser/ElementStyle.h"
#include "platform/desktop/Listeners.h"

#include <cstddef>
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

// What a pass over the positioned elements of a page reads of one element.
// A reader may stop at the first of these that rules the element out: not
// connected, no id, all four offsets 0.
struct ElementPlacement {
    bool connected = false; // isConnected()
    std::string id;
    int left = 0, top = 0, height = 0, width = 0; // offsetLeft, offsetTop, offsetHeight, offsetWidth
    std::string position;                         // styleProperty("position")
};

// The first elements of some tags of a document, taken once in document order
// tag by tag (all the first tag's, then the next's), and what a pass reads of
// them: the element at an index stays the same however the page changes.
class PlacementScan {
public:
    virtual ~PlacementScan() = default;
    // The elements taken.
    virtual std::size_t count() const = 0;
    // What the elements from index `first` on read now (an element removed
    // may have changed what those after it read); fewer, or none, when the
    // page cannot be read.
    virtual std::vector<ElementPlacement> read(std::size_t first) = 0;
    // The element at an index; none when it cannot be reached.
    virtual ElementPtr element(std::size_t index) = 0;
};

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
    // The first `limitPerTag` elements of each tag (as getElementsByTagName()
    // takes them), for a pass over their placements. A browser that lives
    // elsewhere reads them all in one request; this one reads each element
    // in turn.
    virtual std::unique_ptr<PlacementScan> scanPlacements(const std::vector<std::string>& tags,
                                                          std::size_t limitPerTag) const;
};

// A detached document parsed from markup, as a script creates one to read HTML
// text: no page window, no frames loaded.
DocumentPtr createDetachedDocument(const std::string& html = {});

} // namespace pel::platform
