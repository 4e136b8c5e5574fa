#pragma once

#include <cstdint>

namespace pel::app {

// What a click on one of the main window's five snapshot slots does: restore
// the slot, or, after cmdShot or cmdClearSnap, save or clear it. A mode serves
// exactly one slot click; at most one mode is on.
class SnapshotModes {
public:
    enum class Action { Show, Save, Clear };

    static constexpr std::uint32_t kModeOn = 0xC0E0FF;  // back colour of the button whose mode is on
    static constexpr std::uint32_t kModeOff = 0xFFC0C0; // and of one whose mode is off

    // cmdShot: save mode on (clear mode off) or off.
    void toggleSave();
    // cmdClearSnap: clear mode on (save mode off) or off.
    void toggleClear();
    // A slot click: what to do with it; the mode it used ends.
    Action slotClicked();

    bool saving() const { return saving_; }
    bool clearing() const { return clearing_; }
    std::uint32_t shotColour() const { return saving_ ? kModeOn : kModeOff; }
    std::uint32_t clearColour() const { return clearing_ ? kModeOn : kModeOff; }

private:
    bool saving_ = false;
    bool clearing_ = false;
};

} // namespace pel::app
