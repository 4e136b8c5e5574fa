#pragma once

#include "engine/clsIEItem.h"
#include "platform/browser/Browser.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace pel::engine {

class clsMain;
class clsElementCollector;

// The engine's floating-ad pass (DisableFloatingAds) over every live watched
// browser, in collection order. A browser whose address an allow rule names is
// left alone; each other one is scanned by a collector of its own, and one that
// lost an element gets its entry in the closed list (language text 172 directly
// followed by its address), the signal sound and the icon flash (102).
//
// The pass never waits for a page: it asks a browser's pages and goes on with
// the next browser once they have answered (at once for pages that answer at
// once, on a later turn of the event loop for the real browser's). Until its
// last browser has answered it is busy, and a pass asked for meanwhile (by the
// timer, a page event, or an event run while it logs) returns at once. It
// works on its own copy of the collection, so browsers and wrappers that go
// meanwhile are skipped.
class FloatingAdPass {
public:
    explicit FloatingAdPass(clsMain& engine);
    ~FloatingAdPass();
    FloatingAdPass(const FloatingAdPass&) = delete;
    FloatingAdPass& operator=(const FloatingAdPass&) = delete;

    void Run();
    bool Busy() const { return busy_; }

private:
    // Starts the scan of the next browser to scan, or ends the pass.
    void ScanNext();
    // The scan of `browser` has ended.
    void Scanned(const platform::BrowserPtr& browser);
    void Finish();

    clsMain& engine_;
    bool busy_ = false;
    std::vector<IEItemPtr> items_;
    std::size_t next_ = 0;
    std::unique_ptr<clsElementCollector> collector_;
    // Held by the pass alone: an answer that comes after it has gone finds
    // its weak copy expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace pel::engine
