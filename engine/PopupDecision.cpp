#include "engine/PopupDecision.h"

namespace pel::engine {

PopupVerdict decidePopup(const PopupInputs& in)
{
    bool override = in.ctrlHeld || in.shiftHeld;
    bool refuse = in.classInDisabledList && !override;
    if (in.classInEnabledList)
        override = in.validClick;
    if (in.allowedSite)
        refuse = false;

    PopupVerdict v;
    v.openerNotReady = in.openerReadyState == 0;
    if (v.openerNotReady || override || in.allowedSite || !in.engineOn) {
        v.refuse = refuse;
    } else {
        // Natural mode admits a valid click inside the grace period, unless a
        // disallow rule matched; strict mode admits nothing.
        const bool admit = in.naturalMode && in.validClick && !in.preventWin && !in.disallowedSite;
        v.refuse = admit ? refuse : true;
    }
    return v;
}

} // namespace pel::engine
