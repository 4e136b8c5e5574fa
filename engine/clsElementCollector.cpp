/*
 * Walks a browser's frames and then its own page through a chain of callbacks, asking each
 * document to sweep its DIV and SPAN elements. CollectFrames(), ScanFramesFrom() and ScanFrame()
 * call one another to go down the frame tree and hand the growing list of measurements back
 * through `then`. The documents do the removing; the collector gathers the results and logs them
 * in Report() at the end. Each callback tests its weak copy of alive_ before it touches `this`.
 */
#include "engine/clsElementCollector.h"

#include "engine/BrowserErrors.h"

#include <utility>

namespace pel::engine {

namespace {

// A browser error leaves the pointer null, so callers need one test for both a failed browser and
// a missing document.
platform::DocumentPtr documentOf(const BrowserPtr& browser)
{
    platform::DocumentPtr document;
    ignoreBrowserErrors([&] { document = browser->document(); });
    return document;
}

} // namespace

// The settings are held by reference: they must outlive the collector, and a change to them shows
// in the next call of Bounds().
clsElementCollector::clsElementCollector(const EngineSettings& bounds, BrowserLookup lookup, Log log)
    : bounds_(bounds)
    , lookup_(std::move(lookup))
    , log_(std::move(log))
{
}

// Each step asks its page last and touches the collector only in its answer:
// an answer given at once may end the scan, and `done` may drop the collector.
void clsElementCollector::GetElements_start(platform::WindowHandle hwnd, const BrowserPtr& browser, Done done)
{
    // A given browser wins; the handle is looked up only without one.
    const BrowserPtr target = browser ? browser : lookup_(hwnd);
    if (!target) {
        // With no browser at all `done` still runs, before this call returns.
        if (done)
            done();
        return;
    }
    const std::weak_ptr<int> alive = alive_;
    CollectFrames(target, 0, [this, alive, target, done = std::move(done)](Measured inFrames) {
        if (alive.expired())
            return;
        ScanTags(target, [this, alive, inFrames = std::move(inFrames), done](Measured own) mutable {
            if (alive.expired())
                return;
            // The page's own elements go behind those of its frames, which fixes the order of the
            // log lines.
            inFrames.insert(inFrames.end(), own.begin(), own.end());
            Report(inFrames);
            if (done)
                done();
        });
    });
}

void clsElementCollector::CollectFrames(const BrowserPtr& browser, int depth, Then then)
{
    const platform::DocumentPtr document = documentOf(browser);
    if (!document)
        return then({});
    const std::weak_ptr<int> alive = alive_;
    document->findFrames(kMaxObjectsPerDocument,
                         [this, alive, depth, then = std::move(then)](std::vector<BrowserPtr> frames) mutable {
                             if (alive.expired())
                                 return;
                             // The list is shared, so each step of the chain holds the same vector
                             // instead of copying it.
                             ScanFramesFrom(std::make_shared<const std::vector<BrowserPtr>>(std::move(frames)), 0,
                                            depth, {}, std::move(then));
                         });
}

void clsElementCollector::ScanFramesFrom(const std::shared_ptr<const std::vector<BrowserPtr>>& frames,
                                         std::size_t index, int depth, Measured measured, Then then)
{
    // This ends the chain and also covers a document without frames, where index 0 equals the size
    // at once.
    if (index == frames->size())
        return then(std::move(measured));
    const std::weak_ptr<int> alive = alive_;
    ScanFrame((*frames)[index], depth,
              [this, alive, frames, index, depth, measured = std::move(measured),
               then = std::move(then)](Measured part) mutable {
                  if (alive.expired())
                      return;
                  measured.insert(measured.end(), part.begin(), part.end());
                  // The next frame is asked only now, when the one before it has answered in full.
                  ScanFramesFrom(frames, index + 1, depth, std::move(measured), std::move(then));
              });
}

void clsElementCollector::ScanFrame(const BrowserPtr& frame, int depth, Then then)
{
    const std::weak_ptr<int> alive = alive_;
    ScanTags(frame, [this, alive, frame, depth, then = std::move(then)](Measured own) mutable {
        if (alive.expired())
            return;
        // Depth 0 is a frame directly in the page. At depth 15 the frame's own elements are still
        // swept, but 15 + 1 reaches 16 and the frames inside it are left out.
        if (depth + 1 >= kMaxFrameDepth)
            return then(std::move(own));
        CollectFrames(frame, depth + 1, [own = std::move(own), then = std::move(then)](Measured nested) mutable {
            own.insert(own.end(), nested.begin(), nested.end());
            then(std::move(own));
        });
    });
}

void clsElementCollector::ScanTags(const BrowserPtr& browser, Then then)
{
    const platform::DocumentPtr document = documentOf(browser);
    if (!document)
        return then({});
    document->sweepPlacements({"DIV", "SPAN"}, static_cast<std::size_t>(kMaxElementsPerTag), Bounds(), std::move(then));
}

void clsElementCollector::Report(const Measured& measured)
{
    for (const platform::MeasuredPlacement& m : measured) {
        // Called for its log lines alone: the document has already decided and removed, so the
        // result is dropped.
        IsFloatingAd(m.left, m.top, m.height, m.width);
        // Once true it stays true, whatever the later elements report.
        removed_ = removed_ || m.removed;
    }
}

platform::PlacementBounds clsElementCollector::Bounds() const
{
    const EngineSettings& b = bounds_;
    // The values are matched by position, so their order must follow the members of
    // PlacementBounds.
    return {b.FloatingAds_MinTop,      b.FloatingAds_MaxTop,       b.FloatingAds_MinLeft,
            b.FloatingAds_MaxLeft,     b.FloatingAds_MaxHeightLow, b.FloatingAds_MaxHeightHigh,
            b.FloatingAds_MaxWidthLow, b.FloatingAds_MaxWidthHigh};
}

bool clsElementCollector::IsFloatingAd(int left, int top, int height, int width) const
{
    // Written before the test, so an element within the bounds leaves a line too. Left 10, top 20,
    // height 30 and width 40 read "10:20:30:40".
    log_("FLOATING AD DET: " + std::to_string(left) + ":" + std::to_string(top) + ":" + std::to_string(height) + ":"
         + std::to_string(width));
    using platform::BrokenBound;
    const struct {
        BrokenBound bound;
        const char* text;
        int value;
    } lines[] = {
        {BrokenBound::MinTop, "FloatingAd disabled : MinTop ", top},
        {BrokenBound::MaxTop, "FloatingAd disabled : MaxTop ", top},
        {BrokenBound::MinLeft, "FloatingAd disabled : MinLeft ", left},
        {BrokenBound::MaxLeft, "FloatingAd disabled : MaxLeft ", left},
        {BrokenBound::Height, "FloatingAd disabled : Height ", height},
        {BrokenBound::Width, "FloatingAd disabled : Width ", width},
    };
    const BrokenBound broken = platform::brokenBound(Bounds(), left, top, height, width);
    // A result that is not in the table means no bound was broken, and the function falls through
    // to false.
    for (const auto& line : lines) {
        if (line.bound == broken) {
            log_(line.text + std::to_string(line.value));
            return true;
        }
    }
    return false;
}

} // namespace pel::engine
