/*
 * Keeps two flags that exclude each other: switching one on clears the other, and slotClicked
 * clears the flag it acts on, so the next click shows again.
 */
#include "app/SnapshotModes.h"

namespace pel::app {

void SnapshotModes::toggleSave()
{
    saving_ = !saving_;
    if (saving_)
        clearing_ = false;
}

void SnapshotModes::toggleClear()
{
    clearing_ = !clearing_;
    if (clearing_)
        saving_ = false;
}

SnapshotModes::Action SnapshotModes::slotClicked()
{
    if (saving_) {
        saving_ = false;
        return Action::Save;
    }
    if (clearing_) {
        clearing_ = false;
        return Action::Clear;
    }
    return Action::Show;
}

} // namespace pel::app
