#pragma once

#include "platform/com/DispatchObject.h"

#include <cstdint>

namespace pel::releaser {

// "Releaser.clsReleaser": what the main program calls to give memory back when
// its main window is minimized or closed.
//
//   Show            shows the releaser's window modally; returns when the
//                   window has closed itself, having given freed memory back
//   Hide            unloads the window (nothing when it is closed) and drops
//                   it, so that the next Show creates it anew
//   ResidentBefore  the process's resident memory in bytes (Double) before
//   ResidentAfter   and after the last Show; 0 before the first
class clsReleaser : public com::DispatchObject {
public:
    clsReleaser();

    void Show();
    void Hide();

private:
    std::uint64_t before_ = 0;
    std::uint64_t after_ = 0;
};

} // namespace pel::releaser
