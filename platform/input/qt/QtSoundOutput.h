#pragma once

#include "platform/input/SoundOutput.h"

#include <QObject>
#include <QPointer>

#include <string>

namespace pel::platform::qt {

// Plays sounds on the machine's default audio output through Qt Multimedia;
// built into the module libpelsound.so only (SoundOutput.h).
// Every call returns at once; the sound plays on the GUI event loop and its
// player goes when it ends. Where the machine has no audio output nothing is
// played and nothing fails.
class QtSoundOutput final : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput();
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

    // Whether the machine has an audio output.
    static bool hasDevice();
    void tone(int frequency, int durationMs) override;
    bool playWave(const std::string& file) override;

private:
    QPointer<QObject> players_; // parent of the players that are playing
};

} // namespace pel::platform::qt
