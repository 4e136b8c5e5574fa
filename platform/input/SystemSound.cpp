#include "platform/input/SystemSound.h"

#include "platform/core/Display.h"
#include "platform/core/PlatformRoot.h"

#include <dlfcn.h>

namespace pel::platform {

namespace {

// The output of the sound module beside this library; none when the module
// cannot be loaded or the machine has no audio output. The module stays
// loaded for the rest of the process.
std::unique_ptr<SoundOutput> loadSoundOutput()
{
    const std::filesystem::path module = moduleFolder(reinterpret_cast<const void*>(&loadSoundOutput)) / kSoundModule;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    const auto create = reinterpret_cast<CreateSoundOutput>(dlsym(handle, kCreateSoundOutput));
    return std::unique_ptr<SoundOutput>(create ? create() : nullptr);
}

} // namespace

SystemSound::SystemSound() = default;
SystemSound::~SystemSound() = default;

SoundOutput* SystemSound::output()
{
    if (recorder_.driven())
        return nullptr;
    if (!outputChecked_) {
        outputChecked_ = true;
        if (hasRealDisplay())
            output_ = loadSoundOutput();
    }
    return output_.get();
}

void SystemSound::tone(int frequency, int durationMs)
{
    recorder_.tone(frequency, durationMs);
    if (SoundOutput* out = output())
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
    if (SoundOutput* out = output())
        return out->playWave(file);
    return recorded;
}

} // namespace pel::platform
