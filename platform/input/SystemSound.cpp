#include "platform/input/SystemSound.h"

#include "platform/core/Display.h"
#include "platform/input/qt/QtSoundOutput.h"

namespace pel::platform {

SystemSound::SystemSound() = default;
SystemSound::~SystemSound() = default;

qt::QtSoundOutput* SystemSound::output()
{
    if (recorder_.driven())
        return nullptr;
    if (!outputChecked_) {
        outputChecked_ = true;
        if (hasRealDisplay() && qt::QtSoundOutput::hasDevice())
            output_ = std::make_unique<qt::QtSoundOutput>();
    }
    return output_.get();
}

void SystemSound::tone(int frequency, int durationMs)
{
    recorder_.tone(frequency, durationMs);
    if (qt::QtSoundOutput* out = output())
        out->tone(frequency, durationMs);
}

bool SystemSound::hasWaveDevice() const
{
    if (recorder_.driven())
        return recorder_.hasWaveDevice();
    return const_cast<SystemSound*>(this)->output() != nullptr;
}

bool SystemSound::playWave(const std::string& file)
{
    const bool recorded = recorder_.playWave(file);
    if (qt::QtSoundOutput* out = output())
        return out->playWave(file);
    return recorded;
}

} // namespace pel::platform
