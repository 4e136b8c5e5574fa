#pragma once

namespace pel::engine {

// Everything the new-window decision looks at, sampled at the moment the
// browser asks to open a window.
struct PopupInputs {
    bool ctrlHeld = false;
    bool shiftHeld = false;
    bool classInDisabledList = false; // last clicked class is one of DisabledCls
    bool classInEnabledList = false;  // last clicked class is one of EnabledCls
    bool validClick = false;          // the last left press counted as a click in a page
    bool allowedSite = false;         // an allow rule matched the opener's address
    bool disallowedSite = false;      // a disallow rule matched the opener's address
    int openerReadyState = 4;
    bool engineOn = true;
    bool naturalMode = true; // false: strict
    bool preventWin = true;  // true outside the click grace period
};

struct PopupVerdict {
    bool refuse = false;
    bool openerNotReady = false; // the opener's ready state was 0 (logged by the caller)
};

// The decision proper, in its fixed order: the key override, the class lists,
// the allow rule, the opener's ready state, the engine state, the grace period,
// the mode and the disallow rule.
PopupVerdict decidePopup(const PopupInputs& in);

} // namespace pel::engine
