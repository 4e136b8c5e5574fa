#pragma once

namespace pel::engine {

class clsMain;

// The engine's floating-ad pass (DisableFloatingAds) over every live watched
// browser, in collection order. A browser whose address an allow rule names is
// left alone; each other one is scanned by a collector of its own, and one that
// lost an element gets its entry in the closed list (language text 172 directly
// followed by its address), the signal sound and the icon flash (102).
//
// Logging lets other events run inside the pass, so it guards itself: a pass
// asked for while one runs returns at once. It works on its own copy of the
// collection, so browsers and wrappers that go meanwhile are skipped.
class FloatingAdPass {
public:
    explicit FloatingAdPass(clsMain& engine);
    FloatingAdPass(const FloatingAdPass&) = delete;
    FloatingAdPass& operator=(const FloatingAdPass&) = delete;

    void Run();
    bool Busy() const { return busy_; }

private:
    clsMain& engine_;
    bool busy_ = false;
};

} // namespace pel::engine
