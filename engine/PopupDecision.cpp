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
    if (in.openerReadyState == 0) {
        v.openerNotReady = true;
        v.refuse = refuse;
    } else if (override) {
        v.refuse = refuse;
    } else if (in.allowedSite || !in.engineOn) {
        v.refuse = refuse;
    } else {
        const bool strict = !in.naturalMode;
        v.refuse = (in.validClick && (!in.preventWin || strict)) ? refuse : true;
        if (strict)
            v.refuse = true;
        if (in.disallowedSite)
            v.refuse = true;
    }
    return v;
}

} // namespace pel::engine
