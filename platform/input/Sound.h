#pragma once

#include <memory>
#include <string>

namespace pel::platform {

// The signal tone and wave playback. Both return at once; where the machine has
// no sound device they play nothing.
class Sound {
public:
    virtual ~Sound() = default;
    // A short tone of `frequency` hertz for `durationMs` milliseconds.
    virtual void tone(int frequency, int durationMs) = 0;
    // Whether a wave output device exists.
    virtual bool hasWaveDevice() const = 0;
    // Plays a wave file without waiting; a missing file plays nothing (no
    // default sound in its place). False when nothing could be started.
    virtual bool playWave(const std::string& file) = 0;
};

// The sound output in use (the simulated one by default) and its installer (see
// ServiceSlot.h for ownership).
Sound& sound();
std::unique_ptr<Sound> installSound(std::unique_ptr<Sound> implementation);

} // namespace pel::platform
