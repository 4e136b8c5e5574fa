#include "platform/browser/Document.h"
#include "platform/browser/sim/InlineStyle.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

namespace pel::platform {
namespace {

// Positioned boxes inside positioned boxes, a table, a fixed element and a
// hidden branch: each element's offsets as a browser reports them.
const char* PlacedPage = R"html(<html><body>
<div id="outer" style="position:absolute; left:100px; top:50px; width:400px; height:300px">
  <div id="static" style="left:7px; top:7px; width:20px; height:10px">
    <span id="rel" style="position: Relative; left:5px; top:-3px">x</span>
  </div>
  <div id="inner" style="position:relative; left:10px; top:20px">
    <div id="abs" style="position:absolute; left:30px; top:40px; width:200px; height:100px"></div>
    <div id="absauto" style="position:absolute; top:5px; width:1px; height:1px"></div>
  </div>
  <div id="fixed" style="position:fixed; left:3px; top:4px; width:10px; height:10px"></div>
</div>
<table id="t"><tr><td id="cell">
  <div id="incell" style="width:10px; height:12px"></div>
  <div id="absincell" style="position:absolute; left:9px; top:8px"></div>
</td></tr></table>
<div id="hidden" style="display:none; position:absolute; left:10px; top:10px; width:10px; height:10px">
  <div id="below" style="position:absolute; left:1px; top:1px; width:5px; height:5px"></div>
</div>
<img id="img" width="120" height="60px">
<iframe id="frame" style="position:absolute; left:20px; top:30px" width="300" height="200"></iframe>
</body></html>)html";

struct OffsetCase {
    const char* name;         // also the element's id
    const char* offsetParent; // id or tag name; "" for none
    int left, top, width, height;
};

const OffsetCase kOffsetCases[] = {
    {"outer", "BODY", 100, 50, 400, 300},
    {"static", "outer", 0, 0, 20, 10}, // left and top do not move a static element
    {"rel", "outer", 5, -3, 0, 0},     // moved from where its parent's content starts
    {"inner", "outer", 10, 20, 0, 0},
    {"abs", "inner", 30, 40, 200, 100},
    {"absauto", "inner", 0, 5, 1, 1}, // keeps its static place across
    {"fixed", "", 3, 4, 10, 10},
    {"t", "BODY", 0, 0, 0, 0},
    {"cell", "t", 0, 0, 0, 0},
    {"incell", "cell", 0, 0, 10, 12},
    {"absincell", "BODY", 9, 8, 0, 0}, // a positioned element passes over cells
    {"hidden", "", 0, 0, 0, 0},
    {"below", "", 0, 0, 0, 0},
    {"img", "BODY", 0, 0, 120, 60},
    {"frame", "BODY", 20, 30, 300, 200},
};

class Offsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(Offsets, FollowTheOffsetParentAsABrowserReportsThem)
{
    const OffsetCase& c = GetParam();
    auto doc = createDetachedDocument(PlacedPage);
    auto e = doc->getElementById(c.name);
    ASSERT_TRUE(e);
    const ElementPtr parent = e->offsetParent();
    const std::string parentName = !parent ? "" : parent->id().empty() ? parent->tagName() : parent->id();
    EXPECT_EQ(parentName, c.offsetParent);
    EXPECT_EQ(e->offsetLeft(), c.left);
    EXPECT_EQ(e->offsetTop(), c.top);
    EXPECT_EQ(e->offsetWidth(), c.width);
    EXPECT_EQ(e->offsetHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, Offsets, ::testing::ValuesIn(kOffsetCases), pel::test::NamedCase());

TEST(Placement, ThePageAndItsBodyHaveNoOffsetParent)
{
    auto doc = createDetachedDocument(PlacedPage);
    EXPECT_EQ(doc->body()->offsetParent(), nullptr);
    EXPECT_EQ(doc->documentElement()->offsetParent(), nullptr);
    EXPECT_EQ(doc->body()->offsetLeft(), 0);
}

TEST(Placement, AnElementTakenOffThePageHasNoOffsetParent)
{
    auto doc = createDetachedDocument(PlacedPage);
    auto outer = doc->getElementById("outer");
    auto abs = doc->getElementById("abs");
    outer->setOuterHTML("");
    EXPECT_EQ(doc->getElementById("inner"), nullptr);
    EXPECT_EQ(outer->offsetParent(), nullptr);
    ASSERT_TRUE(abs->offsetParent());
    EXPECT_EQ(abs->offsetParent()->id(), "inner") << "its own branch still holds it";
}

TEST(Placement, OffsetsOfFarBoxesStopAtTheLimitsAndSuchBoxesAreNotPlaced)
{
    auto doc = createDetachedDocument(R"html(<body>
<div id="a" style="position:absolute; left:2147483647px; top:-2147483648px; width:10px; height:10px">
  <div id="b" style="position:absolute; left:2147483647px; top:-2147483648px; width:10px; height:10px">
    <span id="c" style="position:relative; left:99999999999999px; top:-1e400px">x</span>
  </div>
</div>
<div id="d" style="position:fixed; left:-99999999999999999999999px; top:0; width:1px; height:1px"></div>
</body>)html");
    auto a = doc->getElementById("a");
    auto b = doc->getElementById("b");
    auto c = doc->getElementById("c");
    auto d = doc->getElementById("d");
    EXPECT_EQ(a->offsetLeft(), INT_MAX);
    EXPECT_EQ(a->offsetTop(), INT_MIN);
    EXPECT_EQ(b->offsetLeft(), INT_MAX); // from a, not from the page
    EXPECT_EQ(b->offsetTop(), INT_MIN);
    EXPECT_EQ(c->offsetLeft(), INT_MAX);
    EXPECT_EQ(c->offsetTop(), INT_MIN);
    EXPECT_EQ(d->offsetLeft(), INT_MIN);
}

// --- the inline style ---------------------------------------------------------------

struct LengthCase {
    std::string name;
    std::string text;
    std::optional<int> pixels;
};

const LengthCase kLengthCases[] = {
    {"pixels", "12px", 12},
    {"no unit", "12", 12},
    {"blanks and capitals", " 12PX ", 12},
    {"fraction rounds", "12.6px", 13},
    {"negative", "-3px", -3},
    {"plus sign", "+4px", 4},
    {"zero", "0", 0},
    {"auto", "auto", std::nullopt},
    {"percent", "50%", std::nullopt},
    {"em", "2em", std::nullopt},
    {"empty", "", std::nullopt},
    {"two signs", "--5px", std::nullopt},
    {"sign and plus", "+-5px", std::nullopt},
    {"words after", "12px solid", std::nullopt},
    {"largest int", "2147483647px", INT_MAX},
    {"beyond int", "2147483648px", INT_MAX},
    {"far beyond int", "-99999999999999999999px", INT_MIN},
    {"exponent", "1.5e3px", 1500},
    {"beyond a double", std::string(400, '9') + "px", INT_MAX},
    {"far beyond a double by its exponent", "-1e400px", INT_MIN},
    {"too close to 0 for a double", "0." + std::string(400, '0') + "1px", 0},
    {"too close to 0 by its exponent", "1e-400", 0},
    {"infinity", "inf", std::nullopt},
    {"not a number", "nan", std::nullopt},
};

class Lengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Lengths, ReadAsWholePixelsHeldToInt)
{
    EXPECT_EQ(sim::parseCssPixels(GetParam().text), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lengths, ::testing::ValuesIn(kLengthCases), pel::test::NamedCase());

TEST(InlineStyle, TheLastDeclarationHoldsAndUnknownValuesFallBack)
{
    const ElementStyle s = sim::parseInlineStyle(
        "POSITION: static; position: absolute !important; left: 1px; Left: 2px; width: -5px; height: auto;"
        " z-index: 7; display: NONE");
    EXPECT_EQ(s.position, "absolute");
    EXPECT_EQ(s.left, 2);
    EXPECT_EQ(s.width, std::nullopt) << "a negative width is no width";
    EXPECT_EQ(s.height, std::nullopt);
    EXPECT_EQ(s.zIndex, 7);
    EXPECT_EQ(s.display, "none");
    EXPECT_EQ(sim::parseInlineStyle("position: floating").position, "static");
    EXPECT_EQ(sim::inlineStyleValue("left: 1px; LEFT : 2px ;", "left"), "2px");
}

TEST(InlineStyle, VisibilityIsInheritedUntilAnElementSetsItsOwn)
{
    auto doc = createDetachedDocument(R"html(<body>
<div id="a" style="visibility:hidden"><span id="b"><i id="c" style="visibility: inherit">x</i>
<b id="d" style="visibility:visible">y</b></span></div><p id="e">z</p></body>)html");
    const struct {
        const char* id;
        const char* visibility;
    } cases[] = {{"a", "hidden"}, {"b", "hidden"}, {"c", "hidden"}, {"d", "visible"}, {"e", "visible"}};
    for (const auto& c : cases)
        EXPECT_EQ(doc->getElementById(c.id)->currentStyle().visibility, c.visibility) << c.id;
}

} // namespace
} // namespace pel::platform
