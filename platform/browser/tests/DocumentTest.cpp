#include "platform/browser/Document.h"
#include "platform/browser/sim/HtmlParser.h"
#include "platform/browser/sim/RawMarkup.h"
#include "platform/browser/sim/SimElement.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pel::platform {
namespace {

const char* FormPage = R"html(<html><head><title> Login </title></head>
<body onload="init()">
<form name="login">
  <input type="TEXT" name="user" value="ann" maxlength="8">
  <input type="password" name="pass">
  <input type="hidden" name="token" value="x&amp;y">
  <input type="radio" name="mode" value="a" checked><input type="radio" name="mode" value="b">
  <input name="plain">
  <select name="one"><option value="1">One<option value="2" selected>Two</select>
  <select name="many" multiple><option>a<option selected>b</select>
  <textarea name="note">Hello &amp; bye</textarea>
</form>
<div id="ad" style="POSITION: absolute; left: 3px; top:20px; width:300px; height:250px; z-index: 5">Buy</div>
<span id="inline">text</span>
<iframe name="side" src="side.html" width="120" height="600"></iframe>
<!-- a comment -->
</body></html>)html";

// Markup, and how a page writes it back after parsing it.
struct WrittenCase {
    std::string html;
    std::string written;
};

std::string markupOf(const std::vector<sim::SimElement::Ptr>& nodes)
{
    std::string out;
    for (const auto& n : nodes)
        out += n->outerHTML();
    return out;
}

// Each case's markup is written as the case says, and what is written reads
// back as the same markup.
template <std::size_t N>
void expectWrittenAndReadBack(const WrittenCase (&cases)[N])
{
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.html);
        const std::string once = markupOf(sim::parseHtmlFragment(c.html));
        EXPECT_EQ(once, c.written);
        EXPECT_EQ(markupOf(sim::parseHtmlFragment(once)), once);
    }
}

TEST(DocumentTest, ElementsAndFormFieldsReadAsAPageReportsThem)
{
    auto doc = createDetachedDocument(FormPage);
    EXPECT_EQ(doc->title(), "Login");
    EXPECT_EQ(doc->body()->attribute("onload"), "init()");

    const auto inputs = doc->getElementsByTagName("input");
    ASSERT_EQ(inputs.size(), 6u);
    struct Case {
        std::size_t index;
        const char* type;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {0, "text", "user", "ann"}, {1, "password", "pass", ""}, {2, "hidden", "token", "x&y"},
        {3, "radio", "mode", "a"},  {5, "text", "plain", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inputs[c.index]->tagName(), "INPUT");
        EXPECT_EQ(inputs[c.index]->type(), c.type) << c.index;
        EXPECT_EQ(inputs[c.index]->name(), c.name) << c.index;
        EXPECT_EQ(inputs[c.index]->value(), c.value) << c.index;
    }
    EXPECT_EQ(inputs[0]->maxLength(), 8);
    EXPECT_EQ(inputs[0]->size(), 20);
    EXPECT_GT(inputs[1]->maxLength(), 1000);

    // One radio button of a group is checked.
    EXPECT_TRUE(inputs[3]->checked());
    inputs[4]->setChecked(true);
    EXPECT_FALSE(inputs[3]->checked());

    const auto selects = doc->getElementsByTagName("SELECT");
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[0]->type(), "select-one");
    EXPECT_EQ(selects[0]->value(), "2");
    ASSERT_EQ(selects[0]->options().size(), 2u); // the options close each other
    selects[0]->setValue("1");
    EXPECT_TRUE(selects[0]->options()[0]->selected());
    EXPECT_FALSE(selects[0]->options()[1]->selected());
    EXPECT_EQ(selects[1]->type(), "select-multiple");
    EXPECT_EQ(selects[1]->value(), "b"); // an option without value gives its text

    auto note = doc->getElementsByTagName("textarea").at(0);
    EXPECT_EQ(note->value(), "Hello & bye");
    note->setValue("<new>");
    EXPECT_EQ(note->value(), "<new>");
    EXPECT_EQ(note->outerHTML(), R"(<textarea name="note">&lt;new&gt;</textarea>)");
}

TEST(DocumentTest, PositionsComeFromTheInlineStyleOrTheSizeAttributes)
{
    auto doc = createDetachedDocument(FormPage);
    auto ad = doc->getElementById("ad");
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->styleProperty("position"), "absolute");
    EXPECT_EQ(ad->offsetLeft(), 3);
    EXPECT_EQ(ad->offsetTop(), 20);
    EXPECT_EQ(ad->offsetWidth(), 300);
    EXPECT_EQ(ad->offsetHeight(), 250);
    EXPECT_EQ(ad->zIndex(), 5);

    auto span = doc->getElementById("inline");
    EXPECT_EQ(span->offsetLeft() + span->offsetTop() + span->offsetWidth() + span->offsetHeight(), 0);

    auto frame = doc->getElementsByTagName("iframe").at(0);
    EXPECT_EQ(frame->offsetWidth(), 120);
    EXPECT_EQ(frame->offsetHeight(), 600);
}

TEST(DocumentTest, OuterHtmlRoundTripsAndSettingItEmptyRemovesTheElement)
{
    auto doc = createDetachedDocument(FormPage);
    auto ad = doc->getElementById("ad");
    const std::string html = ad->outerHTML();
    EXPECT_NE(html.find("POSITION: absolute"), std::string::npos); // the style as written
    EXPECT_EQ(html.rfind("<div id=\"ad\"", 0), 0u);

    // Parsing the markup again gives the same element.
    auto copy = createDetachedDocument(html)->getElementById("ad");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->outerHTML(), html);

    ad->setOuterHTML("");
    EXPECT_FALSE(ad->isConnected());
    EXPECT_EQ(doc->getElementById("ad"), nullptr);
    EXPECT_EQ(doc->getElementsByTagName("div").size(), 0u);

    auto span = doc->getElementById("inline");
    span->setOuterHTML(R"(<b id="bold">x</b>)");
    EXPECT_EQ(doc->getElementById("bold")->parentElement(), doc->body());
}

TEST(DocumentTest, ALimitGivesTheFirstElementsOfATagInDocumentOrder)
{
    auto doc = createDetachedDocument(R"(<div id="a"><div id="b"></div></div><span></span><div id="c"></div>)");
    const auto two = doc->getElementsByTagName("DIV", 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->id(), "a");
    EXPECT_EQ(two[1]->id(), "b");
    EXPECT_EQ(doc->getElementsByTagName("div", 5).size(), 3u);
    EXPECT_TRUE(doc->getElementsByTagName("div", 0).empty());
    const auto first = doc->getElementsByTagName("*", 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], doc->documentElement());
}

TEST(DocumentTest, ScriptAndTextareaHoldTheirMarkupAsTextUpToTheirEndTagInAnyCase)
{
    auto doc = createDetachedDocument(
        R"(<body><SCRIPT>if (a </b) go();</Script><textarea name="t"><b>bold</b></TEXTAREA><p id="after">p</p></body>)");
    EXPECT_TRUE(doc->getElementsByTagName("b").empty());
    ASSERT_EQ(doc->getElementsByTagName("textarea").size(), 1u);
    EXPECT_EQ(doc->getElementsByTagName("textarea")[0]->value(), "<b>bold</b>");
    ASSERT_TRUE(doc->getElementById("after"));
    EXPECT_EQ(doc->getElementById("after")->parentElement(), doc->body());
}

TEST(DocumentTest, ADetachedDocumentTakesMarkupThroughItsBody)
{
    auto doc = createDetachedDocument();
    ASSERT_TRUE(doc->body());
    EXPECT_EQ(doc->parentWindow(), nullptr);
    doc->body()->setInnerHTML(R"(<input name="a" value="1"><input name="b" value="2">)");
    const auto inputs = doc->getElementsByTagName("input");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[1]->value(), "2");
    EXPECT_TRUE(doc->embeddedObjects().empty());
}

TEST(DocumentTest, MalformedMarkupIsBuiltAsBrowsersBuildIt)
{
    // Upper-case tags, a form inside a table, unclosed cells and options,
    // attributes without quotes and character references in values.
    auto doc = createDetachedDocument(
        R"(<HTML><BODY><TABLE><FORM name=f><TR><TD>Name<TD><INPUT NAME=who VALUE="J&amp;J &quot;Ltd&quot;">
<TR><TD><SELECT name=s><OPTION value=1>Fran&ccedil;ais<OPTION value=2 SELECTED>Deutsch</SELECT>
<TR><TD><INPUT TYPE=Password NAME=pw><INPUT type=email name=mail><INPUT type=bogus name=other></FORM></TABLE>
<P>One<P>Two &lt;b&gt; &amp; more)");
    const auto inputs = doc->getElementsByTagName("INPUT");
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[0]->value(), "J&J \"Ltd\"");
    EXPECT_EQ(inputs[0]->parentElement()->tagName(), "TD");
    EXPECT_EQ(inputs[1]->type(), "password");
    EXPECT_EQ(inputs[2]->type(), "email");
    EXPECT_EQ(inputs[3]->type(), "text") << "an unknown type makes a text field";
    const auto select = doc->getElementsByTagName("select").at(0);
    ASSERT_EQ(select->options().size(), 2u);
    EXPECT_EQ(select->options()[0]->text(), "Fran\xC3\xA7"
                                            "ais");
    EXPECT_EQ(select->value(), "2");
    const auto paragraphs = doc->getElementsByTagName("p");
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1]->text(), "Two <b> & more");
}

TEST(DocumentTest, OuterHtmlShowsTheLiveStateEscaped)
{
    auto doc = createDetachedDocument(R"(<input name=a value=old><textarea name=t>x</textarea>
<select name=m multiple><option value=1>one<option value=2 selected>two</select><input type=checkbox name=c>
<script>if (a < b && c) go();</script>)");
    auto input = doc->getElementsByTagName("input")[0];
    input->setValue("new \"value\" & <more>");
    EXPECT_EQ(input->outerHTML(), R"(<input name="a" value="new &quot;value&quot; &amp; &lt;more>">)");
    auto area = doc->getElementsByTagName("textarea")[0];
    area->setValue("a < b & c");
    EXPECT_EQ(area->outerHTML(), "<textarea name=\"t\">a &lt; b &amp; c</textarea>");
    EXPECT_EQ(area->value(), "a < b & c");
    auto list = doc->getElementsByTagName("select")[0];
    list->options()[0]->setSelected(true);
    list->options()[1]->setSelected(false);
    EXPECT_EQ(
        list->outerHTML(),
        R"(<select name="m" multiple=""><option value="1" selected="">one</option><option value="2">two</option></select>)");
    auto box = doc->getElementsByTagName("input")[1];
    box->setChecked(true);
    EXPECT_NE(box->outerHTML().find("checked"), std::string::npos);
    EXPECT_EQ(doc->getElementsByTagName("script")[0]->outerHTML(), "<script>if (a < b && c) go();</script>");

    // The markup of a field parses back into the same field.
    auto copy = createDetachedDocument(input->outerHTML())->getElementsByTagName("input")[0];
    EXPECT_EQ(copy->value(), input->value());
}

TEST(DocumentTest, DeepNestingIsFlattened)
{
    std::string html;
    for (int i = 0; i < 3000; ++i)
        html += "<div>";
    html += "<input name=deep>";
    auto doc = createDetachedDocument(html);
    ASSERT_EQ(doc->getElementsByTagName("input").size(), 1u);
    int depth = 0;
    for (auto e = doc->getElementsByTagName("input")[0]; e; e = e->parentElement())
        ++depth;
    EXPECT_LE(depth, 520);
}

TEST(DocumentTest, DeepTreesAreWalkedWrittenAndReleasedWithoutRecursion)
{
    // Far deeper than a chain of recursive calls could go; scripts can build such
    // trees even though the parser flattens deep markup.
    constexpr int kDepth = 200000;
    auto top = std::make_shared<sim::SimElement>("div");
    auto* bottom = top.get();
    std::shared_ptr<sim::SimElement> held;
    for (int i = 1; i < kDepth; ++i) {
        auto next = std::make_shared<sim::SimElement>("div");
        bottom->append(next);
        bottom = next.get();
        if (i == 1)
            held = next;
    }
    bottom->append(std::make_shared<sim::SimElement>("#text", "deep"));
    EXPECT_EQ(top->text(), "deep");
    std::vector<sim::SimElement::Ptr> all;
    top->collect(all);
    EXPECT_EQ(all.size(), static_cast<std::size_t>(kDepth - 1));
    const std::string written = top->outerHTML();
    EXPECT_EQ(written.size(), kDepth * std::string("<div></div>").size() + 4);
    EXPECT_NE(written.find("<div>deep</div></div>"), std::string::npos);

    top.reset(); // released with a loop; the element held elsewhere keeps its own nodes
    EXPECT_EQ(held->parentNode(), nullptr);
    EXPECT_EQ(held->text(), "deep");
}

TEST(DocumentTest, ABoxWhoseFarEdgeLiesBeyondTheCoordinatesIsNotPlaced)
{
    const auto nodes = sim::parseHtmlFragment(
        R"(<div style="position:absolute; left:2147483647px; top:0; width:10px; height:10px"></div>)"
        R"(<div style="position:absolute; left:0; top:2147483600px; width:10px; height:100px"></div>)"
        R"(<div style="position:absolute; left:2147483600px; top:-5px; width:47px; height:10px"></div>)");
    ASSERT_EQ(nodes.size(), 3u);
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_FALSE(nodes[0]->box(left, top, right, bottom));
    EXPECT_FALSE(nodes[1]->box(left, top, right, bottom));
    ASSERT_TRUE(nodes[2]->box(left, top, right, bottom));
    EXPECT_EQ(right, 2147483647);
    EXPECT_EQ(bottom, 5);
}

// An attribute whose name begins with a NUL character comes out of the parser
// with no name; written as ` =""` it would read back as an attribute named "=".
TEST(DocumentTest, AnAttributeWithoutANameIsNotKeptSoMarkupReadsBackAsWritten)
{
    const std::string html("<ul \0 id=list><li>x</li></ul>", 29);
    const auto nodes = sim::parseHtmlFragment(html);
    ASSERT_EQ(nodes.size(), 1u);
    const std::string once = nodes[0]->outerHTML();
    EXPECT_EQ(once, "<ul id=\"list\"><li>x</li></ul>");
    const auto again = sim::parseHtmlFragment(once);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]->outerHTML(), once);
}

// An element of a tag that the parser does not know keeps the name it was
// written with, wherever the parser builds it, so its markup reads back as written;
// what is not UTF-8 and control characters read as U+FFFD, as in the page's text.
TEST(DocumentTest, AnUnknownTagKeepsItsNameAndReadsBackAsWritten)
{
    const WrittenCase cases[] = {
        {"</><l>x</l>", "<l>x</l>"},
        {"a</></><My-Tag>b</my-tag>", "a<my-tag>b</my-tag>"},
        {"<b></><l><ul><li>x", "<b><l><ul><li>x</li></ul></l></b>"},
        {"</><x-y title=\">\">z", "<x-y title=\">\">z</x-y>"},
        {"<l\vm\tid=a>", "<l\xEF\xBF\xBDm id=\"a\"></l\xEF\xBF\xBDm>"},
        {"<l\xC3\x89\xC3m>", "<l\xC3\x89\xEF\xBF\xBDm></l\xC3\x89\xEF\xBF\xBDm>"},
        {std::string("<l\0m>", 5), "<l\xEF\xBF\xBDm></l\xEF\xBF\xBDm>"},
        {"<a<a><b></><l><ul><li\xfa<lidiv>",
         "<a<a><b><l><ul><li\xEF\xBF\xBD<lidiv></li\xEF\xBF\xBD<lidiv></ul></l></b></a<a>"},
    };
    expectWrittenAndReadBack(cases);
}

// The parser drops a line feed just after the start tag of pre, textarea and
// listing; a text of theirs that begins with one keeps it when written and read back.
TEST(DocumentTest, ALeadingLineFeedOfPreformattedTextReadsBack)
{
    const WrittenCase cases[] = {
        {"<pre>\n\nx</pre>", "<pre>\n\nx</pre>"},
        {"<textarea>\n\n\nx</textarea>", "<textarea>\n\n\nx</textarea>"},
        {"<listing>\n\nx</listing>", "<listing>\n\nx</listing>"},
        {"<pre>\nx</pre>", "<pre>x</pre>"},
        {"<pre><b>\nx</b></pre>", "<pre><b>\nx</b></pre>"},
        {"<div>\nx</div>", "<div>\nx</div>"},
    };
    expectWrittenAndReadBack(cases);
}

// Text just before "</form>" is the form's last node, however the text around
// it is written; text after an end tag that no open form matches stays outside.
TEST(DocumentTest, TextBeforeAFormsEndTagStaysInTheForm)
{
    const WrittenCase cases[] = {
        {"<form>abc</form>", "<form>abc</form>"},
        {"<x><form>a&amp;b</form>xyz<p>q</p></x>", "<x><form>a&amp;b</form>xyz<p>q</p></x>"},
        {"<form><input name=q> Go &lt;</FORM >after", "<form><input name=\"q\"> Go &lt;</form>after"},
        {"<form title=\"</form>\">a</span>b</form>c", "<form title=\"&lt;/form>\">ab</form>c"},
        {"<form><form title='</form>'>x</form>y", "<form>x</form>y"},
        {"<form><p>a</form>b", "<form><p>a</p></form>b"},
        {"<x><form></form>a</form>b</x>", "<x><form></form>ab</x>"},
        {"<form>a<!--c-->b</form>c", "<form>a<!--c-->b</form>c"},
    };
    expectWrittenAndReadBack(cases);
}

// Tags are found as the tokenizer finds them, whatever their attribute values
// hold; everything else is text.
TEST(DocumentTest, RawMarkupIsReadIntoTextAndTags)
{
    using Kind = sim::RawToken::Kind;
    struct Case {
        std::string raw;
        std::vector<std::pair<Kind, std::string>> tokens; // kind and text of each token
    };
    const Case cases[] = {
        {"a<B x='>'>c", {{Kind::Text, "a"}, {Kind::StartTag, "<B x='>'>"}, {Kind::Text, "c"}}},
        {"</Form a=\"</form>\"/>x", {{Kind::EndTag, "</Form a=\"</form>\"/>"}, {Kind::Text, "x"}}},
        {"<a b=\"c\"'d'>e", {{Kind::StartTag, "<a b=\"c\"'d'>"}, {Kind::Text, "e"}}},
        {"<a =\">\"", {{Kind::StartTag, "<a =\">"}, {Kind::Text, "\""}}},
        {"x < y</><!doctype z>", {{Kind::Text, "x < y"}, {Kind::Other, "</>"}, {Kind::Other, "<!doctype z>"}}},
        {"<!-- > -->t<a title=\"x", {{Kind::Other, "<!-- > -->"}, {Kind::Text, "t"}, {Kind::Other, "<a title=\"x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        std::vector<std::pair<Kind, std::string>> read;
        for (const sim::RawToken& t : sim::readRawMarkup(c.raw))
            read.emplace_back(t.kind, c.raw.substr(t.begin, t.end - t.begin));
        EXPECT_EQ(read, c.tokens);
    }
    const auto tokens = sim::readRawMarkup("</Form a=b>");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].name, "form");
}

} // namespace
} // namespace pel::platform
