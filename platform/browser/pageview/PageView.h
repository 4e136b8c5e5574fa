#pragma once

#include "platform/browser/Browser.h"

#include <QWidget>

#include <map>
#include <memory>
#include <string>

class QScrollArea;

namespace pel::platform {

class PageViewBrowser;

// A view of a page's document model, for windows that show a page of their own
// (a stored site) and let the user change its field values. The page's text is
// shown as labels and each form field as a Qt widget bound to its element: an
// edit in the view changes the element at once, so whatever reads the document
// (a capture of its fields) reads the edits back. Password fields are masked
// and have an explicit action that shows them.
//
// The view runs no scripts and fetches nothing: it shows markup given to it, or
// a local file. Frames, images and other embedded content are left out; buttons
// show as disabled. Its browser object (object()) is a browser control that
// answers like any other (see PageViewBrowser).
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    // The browser object of the view.
    BrowserPtr object() const;

    // Shows `html` as the page at `url`, from memory.
    void showHtml(const std::string& html, const std::string& url);
    // Shows nothing (an empty page).
    void clear();

    // The widget bound to a field element of the shown page; null for elements
    // that the view shows no field for.
    QWidget* fieldWidget(const Element& element) const;
    // Reads the elements' values into their widgets again (after a change that
    // did not come from the view, such as a fill).
    void refresh();

signals:
    // A page was shown (after showHtml or a navigation).
    void pageShown();

private:
    friend class PageViewBrowser;
    class Builder;
    // Builds the widgets of the browser's current document.
    void rebuild();
    static QWidget* blankPage();
    // Shows `page` (built whole beforehand) in place of the current one.
    void install(QWidget* page);

    std::shared_ptr<PageViewBrowser> browser_;
    QScrollArea* scroll_ = nullptr;
    std::map<const Element*, QWidget*> fields_;
    bool showing_ = false; // while the widgets are set from the page: what they signal is no edit
};

} // namespace pel::platform
