#include "platform/input/qt/ToneSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace pel::platform::qt {

namespace {

constexpr double kAmplitude = 0.4 * 32767;

} // namespace

QByteArray toneSamples(int frequency, int durationMs, int sampleRate)
{
    if (frequency <= 0 || durationMs <= 0 || sampleRate <= 0)
        return {};
    const int count = static_cast<int>(static_cast<std::int64_t>(sampleRate) * durationMs / 1000);
    const int fade = std::max(1, std::min(sampleRate / 1000, count / 2));
    QByteArray data(count * static_cast<int>(sizeof(std::int16_t)), Qt::Uninitialized);
    auto* samples = reinterpret_cast<std::int16_t*>(data.data());
    for (int i = 0; i < count; ++i) {
        const double envelope =
            std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(count - 1 - i) / fade});
        const double phase = 2.0 * std::numbers::pi * frequency * i / sampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(kAmplitude * envelope * std::sin(phase)));
    }
    return data;
}

} // namespace pel::platform::qt
