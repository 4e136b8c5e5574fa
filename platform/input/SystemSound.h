#pragma once

#include "platform/input/Sound.h"
#include "platform/input/SoundOutput.h"
#include "platform/input/sim/SimInput.h"

#include <memory>

namespace pel::platform {

// The sound service the program uses: every request is recorded (the record
// that the test driver reads), and where the program runs on a real display
// of a machine with an audio output, and no test driver decides about the
// device, it is also played through Qt Multimedia, whose module is loaded at
// the first sound (SoundOutput.h). A machine without an audio output, or
// without the module, is silent, which is no error.
class SystemSound final : public Sound {
public:
    SystemSound();
    ~SystemSound() override;

    void tone(int frequency, int durationMs) override;
    bool hasWaveDevice() const override;
    bool playWave(const std::string& file) override;

    sim::SimSound& recorder() { return recorder_; }

private:
    // The output that plays, created on first use; none where nothing plays.
    SoundOutput* output();

    sim::SimSound recorder_;
    std::unique_ptr<SoundOutput> output_;
    bool outputChecked_ = false;
};

} // namespace pel::platform
