#pragma once

#include "common/settings/clsIni.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pel::engine {

class clsMain;

// Browser snapshots: the placement and address of the open browser windows,
// kept in five slots of section "Snapshot" of "pel.ini" (keys "1M" to "5M"),
// and reopened in the same places on demand.
//
// A snapshot holds, for each of the first ten wrapped browsers, seven fields
// each followed by "|": the left, top, right and bottom of the window's normal
// rectangle, its placement flags, its show command (screen pixels and numbers
// in decimal) and the address of its page. A "|" (and a line break) inside an
// address is stored percent-encoded, so that it never shifts the fields after it.
class Snapshots {
public:
    static constexpr int kSlots = 5;
    static constexpr std::size_t kMostBrowsers = 10;
    static constexpr std::uint32_t kUsedColour = 0xC0E0FF;
    static constexpr std::uint32_t kEmptyColour = 0xFFC0C0;

    explicit Snapshots(clsMain& engine);

    // The snapshot text of the wrapped browsers; empty when there are none or
    // one of them cannot be read.
    std::string GetSnapshot() const;
    // Most bytes of a snapshot text that the settings file gives back whole.
    static constexpr std::size_t kMostStored = common::clsIni::kReadBufferSize - 1;
    static constexpr int kTooLongText = 195;
    static constexpr int kNotWrittenText = 196;
    // Stores the snapshot in slot 1 to 5. False after a message, and the slot
    // unchanged, when there is nothing to store (language text 107), when the
    // snapshot is longer than kMostStored (195) or when the file cannot be
    // written (196).
    bool SaveSnapShot(int slot);
    // Empties the slot of index 0 to 4.
    bool ClearSnapShot(int index);
    // Reopens the browsers of slot 1 to 5: each gets its placement before it
    // is shown, then goes to its address. A group that cannot be read ends the
    // restore; the browsers opened so far stay.
    void ShowSnapshot(int slot);
    // Colours of the five slot buttons and tooltips of the used ones.
    void RefreshSnapshotButtons();

    // "1. address. 2. address. " for the browsers of a snapshot text.
    static std::string SnapshotTooltip(const std::string& text);
    // The first 40 characters, and "..." when there were more.
    static std::string ShortenText(const std::string& text);
    // The address as a snapshot field stores it.
    static std::string EncodeAddress(const std::string& address);

private:
    std::string readSlot(int slot) const;
    bool writeSlot(int slot, const std::string& text) const;
    // Opens one browser of a group of seven fields; false when the group
    // cannot be read.
    bool reopen(const std::vector<std::string>& fields, std::size_t first) const;

    clsMain& engine_;
};

} // namespace pel::engine
