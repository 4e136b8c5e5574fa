/*
 * Shows an HTML document as a page of native Qt widgets, without running scripts or sending forms.
 * rebuild() takes the document from browser_, has a Builder turn its nodes into rows of labels and
 * fields on a fresh page, and puts that page in the scroll area. An edit in a field is written to
 * its element at once, while refresh() copies the elements' state back into the existing widgets.
 * fields_ links each element to its widget and must be emptied whenever the page is replaced.
 * showing_ is true while the view itself fills widgets, so that changes to radio buttons are not
 * taken for edits.
 */
#include "platform/browser/pageview/PageView.h"

#include "platform/browser/pageview/PageViewBrowser.h"
#include "platform/browser/pageview/TypingLimit.h"
#include "platform/browser/sim/SimDocument.h"
#include "platform/browser/sim/SimElement.h"
#include "platform/ui/RevealAction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace pel::platform {

namespace {

using sim::SimElement;

// The length is passed along, so a NUL inside the text does not cut it short.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// Runs of white space read as one blank, as a page shows them.
std::string collapsedText(const std::string& text)
{
    // A blank is held back until the next visible character, which drops blanks at both ends: "  a
    // \n b " gives "a b". Bytes of multi-byte UTF-8 characters never equal one of the tested ASCII
    // characters, so going byte by byte is enough.
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// "tr" is listed but "td" is not, so the cells of a table row flow side by side in one row of the
// view.
bool isBlock(const std::string& tag)
{
    static const std::set<std::string> blocks{"address",  "blockquote", "body", "center", "dd",  "div",   "dl", "dt",
                                              "fieldset", "form",       "h1",   "h2",     "h3",  "h4",    "h5", "h6",
                                              "hr",       "li",         "ol",   "p",      "pre", "table", "tr", "ul"};
    return blocks.count(tag) > 0;
}

// Content that the view never shows: scripts and styles (nothing runs), the
// head, and embedded content that would have to be fetched.
bool isLeftOut(const std::string& tag)
{
    static const std::set<std::string> skipped{"#comment", "applet", "embed",  "frame", "frameset", "head",
                                               "iframe",   "object", "script", "style", "template", "title"};
    return skipped.count(tag) > 0;
}

bool isButtonType(const std::string& type)
{
    return type == "submit" || type == "button" || type == "reset" || type == "image";
}

// The width of a one-line box of `size` characters.
int boxWidth(const QWidget& box, int size)
{
    // With an average character width of 7, a size of 20 gives 20 * 7 + 12 = 152 pixels. A size of
    // 0 counts as 4 and one of 200 as 60, so a page cannot make a box vanish or grow without
    // bound.
    const int chars = std::clamp(size, 4, 60);
    return chars * box.fontMetrics().averageCharWidth() + 12;
}

} // namespace

// Walks the document's nodes and lays them out in rows: text and fields flow in
// a row; line breaks and block elements start a new one.
class PageView::Builder {
public:
    // The layout is set on the page at once, and the widgets are created as children of the page,
    // so deleting the page deletes them all.
    Builder(PageView& view, QWidget* page)
        : view_(view)
        , page_(page)
        , column_(new QVBoxLayout(page))
    {
        column_->setContentsMargins(8, 8, 8, 8);
        column_->setSpacing(4);
    }

    void walk(const SimElement::Ptr& node)
    {
        const std::string& tag = node->tag();
        if (isLeftOut(tag))
            return;
        if (tag == "#text") {
            text(node->rawText());
            return;
        }
        if (tag == "br") {
            newLine();
            return;
        }
        // Fields return before the descent into child nodes; otherwise the options of a select or
        // the content of a textarea would also appear as plain text.
        if (tag == "input" || tag == "select" || tag == "textarea" || tag == "button") {
            field(node);
            return;
        }
        if (tag == "img") {
            text(node->attribute("alt"));
            return;
        }
        // The row is ended on both sides of a block: in "a<p>b</p>c" each letter gets a row of its
        // own. Any other tag, such as a span or a link, leaves its children in the current row.
        const bool block = isBlock(tag);
        if (block)
            endRow();
        for (const SimElement::Ptr& child : node->nodes())
            walk(child);
        if (block)
            endRow();
    }

    // To be called once, after the walk: the stretch at the bottom keeps the rows together at the
    // top of a tall view.
    void finish()
    {
        endRow();
        column_->addStretch(1);
    }

private:
    // The row is made only when a widget needs it, so nested or empty blocks add no empty rows.
    QHBoxLayout* row()
    {
        if (!row_) {
            row_ = new QHBoxLayout;
            row_->setSpacing(4);
            column_->addLayout(row_);
        }
        return row_;
    }
    // Ends the current row; an empty row (two breaks in a row) leaves a gap.
    void newLine()
    {
        if (!row_)
            column_->addSpacing(page_->fontMetrics().height() / 2);
        endRow();
    }
    // The stretch keeps the row's widgets to the left. Calling this with no open row does nothing,
    // so blocks that end together leave no gap.
    void endRow()
    {
        if (row_)
            row_->addStretch(1);
        row_ = nullptr;
    }
    void add(QWidget* widget) { row()->addWidget(widget); }

    void text(const std::string& raw)
    {
        const std::string shown = collapsedText(raw);
        if (shown.empty())
            return;
        auto* label = new QLabel(qs(shown), page_);
        label->setTextFormat(Qt::PlainText);
        add(label);
    }

    // Picks the widget by the element's type; hidden and file inputs get none, and a type not
    // named here becomes a one-line text box.
    void field(const SimElement::Ptr& element)
    {
        const std::string type = element->type();
        QWidget* widget = nullptr;
        if (element->tag() == "button" || isButtonType(type))
            widget = button(*element);
        else if (type == "hidden" || type == "file")
            return;
        else if (type == "checkbox")
            widget = checkBox(element);
        else if (type == "radio")
            widget = radioButton(element);
        else if (type == "select-one")
            widget = comboBox(element);
        else if (type == "select-multiple")
            widget = listBox(element);
        else if (type == "textarea")
            widget = textArea(element);
        else
            widget = lineEdit(element, type == "password");
        widget->setObjectName(qs(element->name()));
        add(widget);
        // Only enabled widgets are registered. Buttons are disabled in button(), so fieldWidget()
        // gives null for them and refresh() passes them over.
        if (widget->isEnabled())
            view_.fields_[element.get()] = widget;
    }

    QWidget* button(const SimElement& element)
    {
        std::string caption = element.tag() == "button" ? collapsedText(element.text()) : element.value();
        if (caption.empty())
            caption = element.type() == "reset" ? "Reset" : "Submit";
        auto* button = new QPushButton(qs(caption), page_);
        button->setEnabled(false); // nothing is sent from the view
        return button;
    }

    QWidget* lineEdit(const SimElement::Ptr& element, bool password)
    {
        auto* box = new QLineEdit(page_);
        if (password)
            addRevealAction(box);
        box->setFixedWidth(boxWidth(*box, element->size()));
        // "maxlength" holds for typing only: the box shows the whole value.
        const std::optional<int> limit = typingLimitOf(element->attribute("maxlength"));
        new TypingLimit(box, limit.value_or(std::numeric_limits<int>::max()));
        TypingLimit::show(box, qs(element->value()));
        // Connected after the value is shown, so that filling the box does not write to the
        // element. The other fields keep the same order.
        QObject::connect(box, &QLineEdit::textChanged,
                         [element](const QString& text) { element->setValue(utf8(text)); });
        return box;
    }

    QWidget* checkBox(const SimElement::Ptr& element)
    {
        auto* box = new QCheckBox(page_);
        box->setChecked(element->checked());
        QObject::connect(box, &QCheckBox::toggled, [element](bool on) { element->setChecked(on); });
        return box;
    }

    QWidget* radioButton(const SimElement::Ptr& element)
    {
        auto* radio = new QRadioButton(page_);
        // Buttons of one name share a group, which lets only one of them be checked. The reference
        // into the map lets the first button of a name store its new group there.
        QButtonGroup*& group = radioGroups_[element->name()];
        if (!group)
            group = new QButtonGroup(page_);
        // The button joins the group before it is checked. If the page marks two of a name as
        // checked, the second then unchecks the first in the view, while both elements keep their
        // state.
        group->addButton(radio);
        radio->setChecked(element->checked());
        // Checking a radio button unchecks the one checked before in its group. While
        // the view shows the page that is no edit: the page keeps what it holds.
        QObject::connect(radio, &QRadioButton::toggled, [element, &view = view_](bool on) {
            // The lambda holds the view, not the Builder, which is gone once rebuild() returns. On
            // a user's click two buttons toggle, the old one off and the new one on, and both
            // elements are updated.
            if (!view.showing_)
                element->setChecked(on);
        });
        return radio;
    }

    QWidget* comboBox(const SimElement::Ptr& element)
    {
        auto* box = new QComboBox(page_);
        const std::vector<ElementPtr> options = element->options();
        // The first selected option wins. With none selected the box shows option 0, and with no
        // options at all it stays at -1.
        int current = -1;
        for (std::size_t i = 0; i < options.size(); ++i) {
            box->addItem(qs(collapsedText(options[i]->text())));
            if (options[i]->selected() && current < 0)
                current = static_cast<int>(i);
        }
        box->setCurrentIndex(current < 0 && !options.empty() ? 0 : current);
        // Must come after the filling: adding the first item to an empty box already moves its
        // index to 0, which would be written to the options as a choice.
        QObject::connect(box, &QComboBox::currentIndexChanged, [element](int index) {
            const std::vector<ElementPtr> now = element->options();
            for (std::size_t i = 0; i < now.size(); ++i)
                now[i]->setSelected(static_cast<int>(i) == index);
        });
        return box;
    }

    QWidget* listBox(const SimElement::Ptr& element)
    {
        auto* list = new QListWidget(page_);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        const std::vector<ElementPtr> options = element->options();
        for (const ElementPtr& option : options) {
            auto* item = new QListWidgetItem(qs(collapsedText(option->text())), list);
            item->setSelected(option->selected());
        }
        // Ten options give a box six rows high, which scrolls; a single option still gets two
        // rows.
        const int rows = std::clamp(static_cast<int>(options.size()), 2, 6);
        list->setFixedHeight(rows * list->fontMetrics().height() + 8);
        // The signal does not tell which item changed, so all are copied. The options are read
        // anew and both counts bound the loop, as the element may hold a different number of
        // options by now.
        QObject::connect(list, &QListWidget::itemSelectionChanged, [element, list] {
            const std::vector<ElementPtr> now = element->options();
            for (int i = 0; i < list->count() && i < static_cast<int>(now.size()); ++i)
                now[static_cast<std::size_t>(i)]->setSelected(list->item(i)->isSelected());
        });
        return list;
    }

    QWidget* textArea(const SimElement::Ptr& element)
    {
        auto* box = new QPlainTextEdit(page_);
        box->setPlainText(qs(element->value()));
        box->setFixedHeight(4 * box->fontMetrics().height() + 12);
        QObject::connect(box, &QPlainTextEdit::textChanged,
                         [element, box] { element->setValue(utf8(box->toPlainText())); });
        return box;
    }

    PageView& view_;
    QWidget* page_;
    QVBoxLayout* column_;
    QHBoxLayout* row_ = nullptr;
    // Needed only during the walk; the groups themselves belong to the page and live on after the
    // Builder.
    std::map<std::string, QButtonGroup*> radioGroups_;
};

PageView::PageView(QWidget* parent)
    : QWidget(parent)
    , browser_(std::make_shared<PageViewBrowser>(this))
    , scroll_(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::StyledPanel);
    clear();
}

PageView::~PageView() = default;

BrowserPtr PageView::object() const
{
    return browser_;
}

// Only hands the page to the browser object; the widgets are made in rebuild(). Note that load()
// takes the address first.
void PageView::showHtml(const std::string& html, const std::string& url)
{
    browser_->load(url, html);
}

// Empties the view only: browser_ is not told. A refresh() afterwards changes nothing, as no
// element has a widget any more.
void PageView::clear()
{
    fields_.clear();
    install(blankPage());
}

// The page has no parent yet; install() gives it to the scroll area, which then owns it. Without
// autoFillBackground the white of the palette would not be painted.
QWidget* PageView::blankPage()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    return page;
}

void PageView::install(QWidget* page)
{
    scroll_->setWidget(page); // the old page and its widgets go
    page->show();             // a page added to a visible view is not shown by itself
}

void PageView::rebuild()
{
    // Emptied before install() deletes the old widgets, so that no entry is left pointing to one
    // of them.
    fields_.clear();
    QWidget* page = blankPage();
    const std::shared_ptr<sim::SimDocument> document = browser_->page();
    if (document && document->root()) {
        // Covers the whole walk, because checking one radio button can uncheck another that was
        // connected earlier. The old value returns when the block is left.
        const QScopedValueRollback showing(showing_, true);
        Builder builder(*this, page);
        builder.walk(document->root());
        builder.finish();
    }
    // Installed only once it is laid out, since a scroll area expects its widget to have its
    // layout already.
    install(page);
    // Sent last, so that a receiver finds the new widgets through fieldWidget(). It is also sent
    // when there is no document and the page is blank.
    emit pageShown();
}

// Looks the element up by its address. The result is null for an element without an enabled field,
// and is valid only until the next rebuild() or clear().
QWidget* PageView::fieldWidget(const Element& element) const
{
    const auto it = fields_.find(&element);
    return it == fields_.end() ? nullptr : it->second;
}

void PageView::refresh()
{
    const std::shared_ptr<sim::SimDocument> document = browser_->page();
    if (!document)
        return;
    // The blocker below silences just the widget being written. Checking a radio button also
    // unchecks another of its group, whose signal still gets out, and showing_ keeps that from
    // reaching its element.
    const QScopedValueRollback showing(showing_, true);
    for (const SimElement::Ptr& element : document->allElements()) {
        QWidget* widget = fieldWidget(*element);
        if (!widget)
            continue;
        // Without this, each value set here would come back through the widget's signal as if the
        // user had typed or chosen it.
        const QSignalBlocker quiet(widget);
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            TypingLimit::show(box, qs(element->value()));
        else if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
            area->setPlainText(qs(element->value()));
        else if (auto* check = qobject_cast<QAbstractButton*>(widget))
            check->setChecked(element->checked());
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            const std::vector<ElementPtr> options = element->options();
            for (std::size_t i = 0; i < options.size(); ++i)
                if (options[i]->selected())
                    combo->setCurrentIndex(static_cast<int>(i));
        } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
            const std::vector<ElementPtr> options = element->options();
            for (int i = 0; i < list->count() && i < static_cast<int>(options.size()); ++i)
                list->item(i)->setSelected(options[static_cast<std::size_t>(i)]->selected());
        }
    }
}

} // namespace pel::platform
