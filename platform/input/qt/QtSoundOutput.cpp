#include "platform/input/qt/QtSoundOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

namespace pel::platform::qt {

namespace {

constexpr int kSampleRate = 22050;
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

QtSoundOutput::QtSoundOutput()
    : players_(new QObject)
{
}

QtSoundOutput::~QtSoundOutput()
{
    delete players_.data();
}

bool QtSoundOutput::hasDevice()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtSoundOutput::tone(int frequency, int durationMs)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !players_)
        return;
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    auto* buffer = new QBuffer(players_);
    buffer->setData(toneSamples(frequency, durationMs, kSampleRate));
    buffer->open(QIODevice::ReadOnly);
    auto* sink = new QAudioSink(device, format, buffer);
    QObject::connect(sink, &QAudioSink::stateChanged, buffer, [buffer](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            buffer->deleteLater(); // the sink goes with it
    });
    sink->start(buffer);
}

bool QtSoundOutput::playWave(const std::string& file)
{
    std::error_code ec;
    if (!players_ || !std::filesystem::is_regular_file(file, ec))
        return false;
    auto* effect = new QSoundEffect(players_);
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    effect->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    effect->play();
    return true;
}

} // namespace pel::platform::qt
