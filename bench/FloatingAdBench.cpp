// The engine's floating-ad pass with the real main window on the simulated
// desktop, over one browser whose page holds 100,000 elements (sections of
// DIV, SPAN, P and A elements, a few positioned ads among them, two frames).
// Beside it, in the same run, the baseline: a plain walk that reads the id of
// every element of the same page.
//   BM_FloatingAdPass/repeat:0  the pass that finds and removes the ads (the
//                               page is loaded again, untimed, before each one);
//   BM_FloatingAdPass/repeat:1  a pass over the page once its ads are gone, as
//                               the main window's timer repeats it.
#include "DesktopBenchMain.h"
#include "app/frmMain.h"
#include "common/settings/clsIni.h"
#include "engine/EngineSettings.h"
#include "engine/clsMain.h"
#include "platform/browser/Document.h"
#include "platform/testdriver/SimDriver.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using namespace pel;

constexpr int kSections = 1000;
constexpr int kPerSection = 100; // the section's DIV and 99 elements inside it

// 100,000 elements (the page's own HTML, HEAD, TITLE and BODY aside): each
// section a DIV holding SPAN, P and A elements; every 10th of the first 100
// sections starts with a positioned ad.
std::string bigPage()
{
    std::string html = "<html><head><title>Big</title></head><body>"
                       "<iframe src=\"http://big.example/frame\" width=\"200\" height=\"200\"></iframe>"
                       "<iframe src=\"http://big.example/frame\" width=\"200\" height=\"200\"></iframe>";
    for (int s = 0; s < kSections; ++s) {
        html += "<div id=\"s" + std::to_string(s) + "\" class=\"section\">";
        int inside = kPerSection - 1;
        if (s == 0)
            inside -= 2; // the frames
        if (s < 100 && s % 10 == 0) {
            html += "<div id=\"ad" + std::to_string(s)
                    + "\" style=\"position:absolute; left:2px; top:300px; width:120px; height:240px\">Ad</div>";
            --inside;
        }
        for (int i = 0; i < inside; ++i) {
            switch (i % 3) {
            case 0: html += "<span>word</span>"; break;
            case 1: html += "<p>text</p>"; break;
            default: html += "<a href=\"/x\">link</a>"; break;
            }
        }
        html += "</div>";
    }
    return html + "</body></html>";
}

class Program {
public:
    Program()
    {
        common::clsIni ini;
        ini.FileName(engine::settingsFilePath(folder.path().toStdString()).string());
        ini.FileWrite("General", "FloatingAds", "True"); // the page loads with its ads
        driver.addPage("http://big.example/", bigPage());
        driver.addPage("http://big.example/frame",
                       "<div id=\"frame-ad\" style=\"position:absolute; left:1px; top:1px\">Ad</div>");
        frm.Form_Load();
        driver.pump();
        engine.EngineState(true); // without the outside washer the start leaves it off
        browser = driver.openBrowser("http://big.example/");
        engine.Settings().FloatingAds = false; // from now on ads are removed
        frm.tmrFloatingads.stop();             // only the benchmark runs passes
    }
    void reload()
    {
        engine.Settings().FloatingAds = true;
        driver.navigate(browser, "http://big.example/");
        engine.Settings().FloatingAds = false;
    }
    std::size_t elements() const { return browser->document()->getElementsByTagName("*").size(); }

    QTemporaryDir folder;
    platform::sim::Driver driver;
    engine::clsMain engine{folder.path().toStdString(), [](int n) { return "T" + std::to_string(n); }};
    app::frmMain frm{engine};
    platform::BrowserPtr browser;
};

std::unique_ptr<Program> g_program; // made on first use, ended before the application

Program& program()
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    return *g_program;
}

void BM_PlainWalk(benchmark::State& state)
{
    Program& p = program();
    p.reload();
    for (auto _ : state) {
        std::size_t ids = 0;
        for (const platform::ElementPtr& e : p.browser->document()->getElementsByTagName("*"))
            ids += e->id().size();
        benchmark::DoNotOptimize(ids);
    }
    state.counters["elements"] = static_cast<double>(p.elements());
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

void BM_FloatingAdPass(benchmark::State& state)
{
    Program& p = program();
    const bool first = state.range(0) == 0;
    p.reload();
    if (!first)
        p.engine.DisableFloatingAds();
    const std::size_t before = p.elements();
    for (auto _ : state) {
        if (first) {
            state.PauseTiming();
            p.reload();
            state.ResumeTiming();
        }
        p.engine.DisableFloatingAds();
    }
    state.counters["elements"] = static_cast<double>(before);
    state.counters["removed_last_pass"] = static_cast<double>(before - p.elements());
}
BENCHMARK(BM_FloatingAdPass)->ArgName("repeat")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return pel::bench::runDesktopBenchmarks(argc, argv, [] { g_program.reset(); });
}
