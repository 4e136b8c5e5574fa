#pragma once

#include <string>

namespace pel::platform {

// A sound output that plays for real. It lives in a module of its own
// (libpelsound.so, over Qt Multimedia), which the program loads at its first
// sound and not at start. Every call returns at once.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void tone(int frequency, int durationMs) = 0;
    // False when `file` is not a regular file; a file that is no playable
    // wave plays nothing.
    virtual bool playWave(const std::string& file) = 0;
};

// The module's one entry point: a new output on the machine's default audio
// output, or null when the machine has none. The caller owns the result.
inline constexpr char kSoundModule[] = "libpelsound.so";
inline constexpr char kCreateSoundOutput[] = "pelCreateSoundOutput";
using CreateSoundOutput = SoundOutput* (*)();

} // namespace pel::platform
