// The page view (platform/browser/pageview): markup of any bytes is shown as a
// page, and a character is typed into each of its one-line boxes.
//
// Oracles:
// - showing a page writes nothing into it: the document's markup after it was
//   shown equals that of the same markup parsed on its own;
// - every one-line box shows its element's value whole, whatever the element's
//   "maxlength" says;
// - "maxlength" holds for typing only, by a reference model of the attribute (a
//   whole number in decimal after white space, with an optional sign; none when
//   it is missing, negative or no number): a character typed at the end is taken
//   when the text is shorter than the limit, and refused otherwise, and the
//   element's value follows the box;
// - page text is shown as plain text, never as rich text.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/browser/pageview/PageView.h"
#include "platform/browser/pageview/PageViewBrowser.h"
#include "platform/browser/sim/SimDocument.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <climits>
#include <memory>
#include <optional>
#include <string>

namespace {

using pel::fuzz::printable;
using pel::platform::PageView;
using pel::platform::PageViewBrowser;
using pel::platform::sim::SimDocument;
using pel::platform::sim::SimElement;

constexpr const char* kUrl = "file:///fuzz/page.html";

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The reference model of "maxlength": nothing for no limit.
std::optional<long long> limitOf(const SimElement& element)
{
    if (!element.hasAttribute("maxlength"))
        return std::nullopt;
    const std::string text = element.attribute("maxlength");
    std::size_t i = 0;
    while (i < text.size()
           && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    if (i == text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

// The two texts from a little before the first byte where they differ.
std::string aroundFirstDifference(const std::string& shown, const std::string& parsed)
{
    std::size_t at = 0;
    while (at < shown.size() && at < parsed.size() && shown[at] == parsed[at])
        ++at;
    const std::size_t from = at > 60 ? at - 60 : 0;
    return "after showing: \"" + printable(shown.substr(from, 160)) + "\"\nparsed:        \""
           + printable(parsed.substr(from, 160)) + "\"";
}

PageView& view()
{
    static PageView* shown = [] {
        pel::fuzz::FuzzWorkspace::instance(); // the offscreen platform and a private root
        static int argc = 1;
        static char name[] = "fuzz_pageview";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives as long as the process
        return new PageView;
    }();
    return *shown;
}

void checkBox(SimElement& element, QLineEdit& box, const std::string& html)
{
    const QString value = QString::fromUtf8(element.value());
    FUZZ_CHECK(box.text() == value, "box shows \"" + printable(utf8(box.text())) + "\", the element holds \""
                                        + printable(element.value()) + "\"\ninput: \"" + printable(html) + "\"");
    const std::optional<long long> limit = limitOf(element);
    box.end(false);
    box.insert(QStringLiteral("x"));
    const bool taken = !limit || value.size() < *limit;
    const QString expected = taken ? value + QStringLiteral("x") : value;
    FUZZ_CHECK(box.text() == expected, "typing into a box of " + std::to_string(value.size()) + " characters with "
                                           + (limit ? "the limit " + std::to_string(*limit) : "no limit") + " gave \""
                                           + printable(utf8(box.text())) + "\"\ninput: \"" + printable(html) + "\"");
    FUZZ_CHECK_EQ(element.value(), utf8(expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string html(reinterpret_cast<const char*>(data), size);
    PageView& shown = view();
    shown.showHtml(html, kUrl);
    const std::shared_ptr<SimDocument> document = std::static_pointer_cast<PageViewBrowser>(shown.object())->page();
    FUZZ_CHECK(document && document->root(), "no document shown");
    const std::string after = document->root()->outerHTML();
    const std::string parsed = SimDocument::create(kUrl, html, nullptr)->root()->outerHTML();
    FUZZ_CHECK(after == parsed, "showing the page changed it\n" + aroundFirstDifference(after, parsed) + "\ninput: \""
                                    + printable(html) + "\"");

    for (const SimElement::Ptr& element : document->allElements())
        if (auto* box = qobject_cast<QLineEdit*>(shown.fieldWidget(*element)))
            checkBox(*element, *box, html);
    for (const QLabel* label : shown.findChildren<QLabel*>())
        FUZZ_CHECK(label->textFormat() == Qt::PlainText,
                   "a label of rich text: \"" + printable(utf8(label->text())) + "\"");
    return 0;
}
