#include "platform/input/qt/QtSoundOutput.h"

#include "platform/input/qt/ToneSamples.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <filesystem>

namespace pel::platform::qt {

namespace {

constexpr int kSampleRate = 22050;

} // namespace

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

// The module's entry point (see SoundOutput.h).
extern "C" __attribute__((visibility("default"))) pel::platform::SoundOutput* pelCreateSoundOutput()
{
    if (!pel::platform::qt::QtSoundOutput::hasDevice())
        return nullptr;
    return new pel::platform::qt::QtSoundOutput;
}
