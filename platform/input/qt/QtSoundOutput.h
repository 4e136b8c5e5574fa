#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <string>

namespace pel::platform::qt {

// Plays sounds on the machine's default audio output through Qt Multimedia.
// Every call returns at once; the sound plays on the GUI event loop and its
// player goes when it ends. Where the machine has no audio output nothing is
// played and nothing fails.
class QtSoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput();
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

    // Whether the machine has an audio output.
    static bool hasDevice();
    void tone(int frequency, int durationMs);
    // False when `file` is not a regular file; a file that is no playable
    // wave plays nothing.
    bool playWave(const std::string& file);

private:
    QPointer<QObject> players_; // parent of the players that are playing
};

// A tone as 16-bit signed mono samples (native byte order) at `sampleRate`:
// `durationMs` of a sine at `frequency` hertz, faded in and out over its first
// and last millisecond so that it does not click. Empty for a duration or a
// frequency that is not above 0.
QByteArray toneSamples(int frequency, int durationMs, int sampleRate);

} // namespace pel::platform::qt
