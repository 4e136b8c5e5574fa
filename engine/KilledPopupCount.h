#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pel::engine {

// The count of refused pop-ups that the settings file keeps ("PopupsKilled").
//
// Every refusal counts, but the file is written at most once within `delay`: the
// first refusal after a quiet spell is written at once, those that follow within
// the delay are written together when it has passed, and Save() writes what is
// still pending (the engine calls it when it quits). Each refusal rereads the
// stored count, a small read, so a count reset from outside is seen: refusals
// pending from before the reset are dropped, as the reset came after them, and
// counting goes on from the stored value.
class KilledPopupCount {
public:
    // The stored text ("0" when there is none), and a write of a new value.
    using Read = std::function<std::string()>;
    using Write = std::function<bool(const std::string&)>;
    // Told the count to show when a reset from outside changed it while refusals
    // were pending.
    using Shown = std::function<void(std::int32_t)>;

    KilledPopupCount(Read read, Write write, std::chrono::milliseconds delay);
    ~KilledPopupCount(); // saves what is pending
    KilledPopupCount(const KilledPopupCount&) = delete;
    KilledPopupCount& operator=(const KilledPopupCount&) = delete;

    void setShown(Shown shown) { shown_ = std::move(shown); }

    // Counts one refusal and returns the count to show. The count stops at the
    // largest 32-bit value; a stored text that is no number counts as 0.
    std::int32_t Add();
    // Sets the count to 0 and writes it at once; pending refusals are dropped.
    void Reset();
    // Writes the refusals not written yet, now.
    void Save();
    // Refusals counted but not written yet.
    std::int32_t Pending() const { return pending_; }

private:
    // Takes the stored count unless it is the text last seen; false when it changed.
    bool look(const std::string& stored);

    Read read_;
    Write write_;
    Shown shown_;
    std::chrono::milliseconds delay_;
    QTimer tmrSave;                   // the delayed write
    QElapsedTimer sinceWrite;         // invalid until the first write
    std::optional<std::string> seen_; // the stored text at the last look
    std::int32_t stored_ = 0;         // its value
    std::int32_t pending_ = 0;
};

} // namespace pel::engine
