#include "engine/KilledPopupCount.h"

#include "engine/EngineSettings.h"

#include <limits>

namespace pel::engine {

KilledPopupCount::KilledPopupCount(Read read, Write write, std::chrono::milliseconds delay)
    : read_(std::move(read))
    , write_(std::move(write))
    , delay_(delay)
{
    tmrSave.setSingleShot(true);
    QObject::connect(&tmrSave, &QTimer::timeout, [this] { Save(); });
}

KilledPopupCount::~KilledPopupCount()
{
    Save();
}

bool KilledPopupCount::look(const std::string& stored)
{
    if (seen_ && *seen_ == stored)
        return true;
    seen_ = stored;
    stored_ = parseIniLong(stored).value_or(0);
    return false;
}

std::int32_t KilledPopupCount::Add()
{
    if (!look(read_()))
        pending_ = 0; // changed from outside since the last look, so after every pending refusal
    if (stored_ + static_cast<std::int64_t>(pending_) < std::numeric_limits<std::int32_t>::max())
        ++pending_;
    const std::int32_t count = stored_ + pending_;

    if (!sinceWrite.isValid() || sinceWrite.hasExpired(delay_.count())) {
        Save();
    } else if (!tmrSave.isActive()) {
        tmrSave.start(std::chrono::milliseconds(delay_.count() - sinceWrite.elapsed()));
    }
    return count;
}

void KilledPopupCount::Save()
{
    tmrSave.stop();
    if (pending_ == 0)
        return;
    if (!look(read_())) {
        // Reset from outside after the last refusal: none of the pending ones count.
        pending_ = 0;
        if (shown_)
            shown_(stored_);
        return;
    }
    const std::string text = std::to_string(stored_ + pending_);
    sinceWrite.start();
    if (!write_(text))
        return; // still pending: written with the next refusal or at the end
    seen_ = text;
    stored_ += pending_;
    pending_ = 0;
}

void KilledPopupCount::Reset()
{
    tmrSave.stop();
    pending_ = 0;
    stored_ = 0;
    sinceWrite.start();
    const std::string zero = std::to_string(0);
    if (write_(zero))
        seen_ = zero;
    else
        seen_.reset();
}

} // namespace pel::engine
