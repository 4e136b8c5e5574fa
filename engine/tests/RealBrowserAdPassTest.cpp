// Floating-ad passes over real pages: what they take off, in what order, and
// that no page, however hostile, holds the program's event loop while they run.
#include "RealBrowserFixture.h"

#include "engine/clsElementCollector.h"
#include "platform/browser/Document.h"
#include "testing/CaseName.h"
#include "testing/LoopHoldMeter.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace pel::platform;
using pel::engine::test::RealBrowserWaitMs;

// A frame's page with one ad (beyond the right edge of the default bounds).
const char* SmallPage = R"html(<html><body style="margin:0">
<div id="ad" style="position:absolute; left:900px; top:1px; width:5px; height:5px">ad</div></body></html>)html";

std::string manyObjectsPage()
{
    std::string html = "<html><head><title>Objects</title></head><body style=\"margin:0\">"
                       "<iframe src=\"/small.html\" width=\"20\" height=\"20\"></iframe>";
    for (int i = 0; i < 2000; ++i)
        html += "<object></object>";
    return html + "</body></html>";
}

std::string manyFramesPage()
{
    std::string html = "<html><head><title>Frames</title></head><body style=\"margin:0\">";
    for (int i = 0; i < 200; ++i)
        html += "<iframe src=\"/small.html?" + std::to_string(i) + "\" width=\"8\" height=\"8\"></iframe>";
    return html + "</body></html>";
}

// Its script runs 400 ms at a time with a pause of 10 ms between.
const char* BusyPage = R"html(<html><head><title>Busy</title></head><body style="margin:0">
<div id="ad" style="position:absolute; left:900px; top:1px; width:5px; height:5px">ad</div>
<script>
const spin = () => { const end = performance.now() + 400; while (performance.now() < end) {} setTimeout(spin, 10); };
window.addEventListener('load', () => setTimeout(spin, 0));
</script></body></html>)html";

// 101 positioned ads, put back every 400 ms.
const char* ReAddedAdsPage = R"html(<html><head><title>Again</title></head><body style="margin:0">
<script>
const add = () => {
  for (let i = 0; i < 101; ++i) {
    if (document.getElementById('ad' + i)) continue;
    const d = document.createElement('div');
    d.id = 'ad' + i;
    d.style.cssText = 'position:absolute; left:900px; top:' + (10 + i) + 'px; width:20px; height:20px';
    document.body.appendChild(d);
  }
};
add();
setInterval(add, 400);
</script></body></html>)html";

class RealBrowserAdPasses : public pel::engine::test::RealBrowserFixture {
protected:
    void SetUp() override
    {
        web.page("/small.html", SmallPage);
        for (int i = 0; i < 200; ++i)
            web.page("/small.html?" + std::to_string(i), SmallPage);
        web.page("/objects.html", manyObjectsPage());
        web.page("/frames.html", manyFramesPage());
        web.page("/busy.html", BusyPage);
        web.page("/again.html", ReAddedAdsPage);
        RealBrowserFixture::SetUp();
    }
    // One pass of a collector over the page, waited for; whether the page
    // lost an element. `measured` counts the elements measured.
    bool pass(int& measured)
    {
        pel::engine::clsElementCollector collector(engine.Settings(), nullptr, [&](const std::string& line) {
            measured += line.starts_with("FLOATING AD DET: ");
        });
        bool ended = false;
        collector.GetElements_start(0, page, [&] { ended = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, RealBrowserWaitMs)) << "the pass never ended";
        return collector.Removed();
    }
};

struct HostileCase {
    const char* name;
    const char* path;
    int adsFirstPass; // elements measured (all of them ads) by the first pass
};

const HostileCase kHostileCases[] = {
    {"a frame and 2000 objects", "/objects.html", 1},
    {"200 frames", "/frames.html", 200},
    {"a busy script", "/busy.html", 1},
    {"101 ads put back", "/again.html", 101},
};

class HostilePages : public RealBrowserAdPasses, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePages, PassesNeverHoldTheEventLoop)
{
    const HostileCase& c = GetParam();
    engine.Settings().FloatingAds = true; // only the passes of the test run
    load(c.path, 4 * RealBrowserWaitMs);
    pel::test::LoopHoldMeter meter(10);
    meter.start();
    int measured = 0;
    EXPECT_TRUE(pass(measured));
    EXPECT_EQ(measured, c.adsFirstPass);
    for (int more = 0; more < 2; ++more)
        pass(measured);
    // A generous bound: the goal is far lower (see the benchmarks). The time
    // that a loaded machine kept the program waiting for a processor is the
    // machine's, not a hold.
    meter.stop();
    EXPECT_LT(meter.heldMs(), 100.0) << "the loop went " << meter.longestMs() << " ms without a turn";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostilePages, ::testing::ValuesIn(kHostileCases), pel::test::NamedCase());

// Frames (of this site and another, nested ones) and the page, each with
// elements placed by their own style: frames go before the page that holds
// them, a frame's own elements before the frames inside it, DIV before SPAN.
const char* FramedAdsPage = R"html(<html><head><title>Framed</title></head><body style="margin:0">
<span id="pageSpan" style="position:absolute; left:10px; top:10px; width:50px; height:50px">stays</span>
<div id="pageDiv" style="position:absolute; left:3px; top:100px; width:50px; height:50px">ad</div>
<iframe src="/frameA.html" style="position:absolute; left:0; top:300px; width:300px; height:200px"></iframe>
<iframe src="%1" style="position:absolute; left:400px; top:300px; width:300px; height:200px"></iframe>
</body></html>)html";

const char* FrameA = R"html(<html><body style="margin:0">
<span id="wide" style="position:absolute; left:10px; top:10px; width:120px; height:20px">ad</span>
<div id="stays" style="position:absolute; left:20px; top:20px; width:20px; height:20px">stays</div>
<iframe src="/frameC.html" style="position:absolute; left:0; top:50px; width:100px; height:100px"></iframe>
</body></html>)html";

const char* FrameB = R"html(<html><body style="margin:0">
<div id="high" style="position:absolute; left:10px; top:3px; width:10px; height:10px">ad</div></body></html>)html";

const char* FrameC = R"html(<html><body style="margin:0">
<div id="far" style="position:absolute; left:900px; top:10px; width:10px; height:10px">ad</div></body></html>)html";

class RealBrowserAdChoices : public RealBrowserAdPasses {
protected:
    void SetUp() override
    {
        std::string other = web.url("/frameB.html");
        other.replace(other.find("127.0.0.1"), 9, "localhost"); // a site of its own
        web.page("/framed.html", QString::fromLatin1(FramedAdsPage).arg(QString::fromStdString(other)).toStdString());
        web.page("/frameA.html", FrameA);
        web.page("/frameB.html", FrameB);
        web.page("/frameC.html", FrameC);
        RealBrowserAdPasses::SetUp();
    }
    static int completeFrames(const BrowserPtr& browser)
    {
        int complete = 0;
        const DocumentPtr document = browser->document();
        for (const EmbeddedObject& f : document ? document->embeddedObjects() : std::vector<EmbeddedObject>{})
            if (f.browser && f.browser->readyState() == ReadyState::Complete)
                complete += 1 + completeFrames(f.browser);
        return complete;
    }
    std::vector<std::string> adLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& line : frm.queue)
            if (line.starts_with("FLOATING AD DET: ") || line.starts_with("FloatingAd disabled : "))
                lines.push_back(line);
        return lines;
    }
};

TEST_F(RealBrowserAdChoices, FramesAreScannedBeforeTheirPageAndDivBeforeSpan)
{
    engine.Settings().FloatingAds = true;
    load("/framed.html");
    // All three frames have loaded (the nested one too).
    ASSERT_TRUE(QTest::qWaitFor([&] { return completeFrames(page) == 3; }, RealBrowserWaitMs));
    engine.Settings().FloatingAds = false;
    frm.queue.clear();
    engine.DisableFloatingAds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.FloatingAdPassUnderWay(); }, RealBrowserWaitMs));
    const std::vector<std::string> expected{
        // the first frame: its DIV, its SPAN, then the frame inside it
        "FLOATING AD DET: 20:20:20:20",
        "FLOATING AD DET: 10:10:20:120",
        "FloatingAd disabled : Width 120",
        "FLOATING AD DET: 900:10:10:10",
        "FloatingAd disabled : MaxLeft 900",
        // the frame of another site
        "FLOATING AD DET: 10:3:10:10",
        "FloatingAd disabled : MinTop 3",
        // the page itself
        "FLOATING AD DET: 3:100:50:50",
        "FloatingAd disabled : MinLeft 3",
        "FLOATING AD DET: 10:10:50:50",
    };
    EXPECT_EQ(adLines(), expected) << logText();
    EXPECT_EQ(frm.terminated, std::vector<std::string>{"T172" + web.url("/framed.html")});
    EXPECT_TRUE(page->document()->getElementById("pageSpan"));
    EXPECT_FALSE(page->document()->getElementById("pageDiv"));
}

} // namespace
