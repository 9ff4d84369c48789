// multimedia.so: Qt Multimedia's player and microphone behind the plain
// interfaces of multimedia_module.h, loaded at the first play or recording.
#include "selvo_deroruda/src/ai/ai_kit/multimedia_module.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QMediaDevices>
#include <QMediaPlayer>

namespace {

using namespace selvo::ui::multimedia;

class MultimediaPlayback final : public Playback {
public:
    explicit MultimediaPlayback(PlaybackEvents* events)
    {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player,
                         [events](qint64 ms) { events->positionChanged(ms); });
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_player, [events](qint64 ms) {
            if (ms > 0)
                events->durationChanged(ms);
        });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player, [events](QMediaPlayer::MediaStatus s) {
            if (s == QMediaPlayer::EndOfMedia)
                events->ended();
        });
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_player,
                         [events](QMediaPlayer::PlaybackState) { events->statusChanged(); });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [events](QMediaPlayer::Error, const QString& message) { events->failed(message); });
    }

    void setSource(const QUrl& source) override { m_player.setSource(source); }
    void setSourceDevice(QIODevice* device, const QUrl& name) override { m_player.setSourceDevice(device, name); }
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void seek(qint64 positionMs) override { m_player.setPosition(positionMs); }
    [[nodiscard]] Status status() const override
    {
        switch (m_player.playbackState()) {
        case QMediaPlayer::PlayingState:
            return Status::playing;
        case QMediaPlayer::PausedState:
            return Status::paused;
        default:
            return Status::stopped;
        }
    }
    [[nodiscard]] qint64 durationMs() const override { return std::max<qint64>(0, m_player.duration()); }
    [[nodiscard]] qint64 positionMs() const override { return m_player.position(); }

private:
    QAudioOutput m_output;
    QMediaPlayer m_player;  // after its output, which it plays on
};

class MultimediaCapture final : public Capture {
public:
    bool findInput() override
    {
        m_device = QMediaDevices::defaultAudioInput();
        return !m_device.isNull();
    }
    [[nodiscard]] bool isPrepared() const override { return m_source != nullptr; }
    void prepare(int sampleRate, int channels) override
    {
        if (m_source)
            return;
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Float);
        m_source = std::make_unique<QAudioSource>(m_device, format);
    }
    QIODevice* start() override
    {
        if (!m_source)
            return nullptr;
        QIODevice* input = m_source->start();
        return input && m_source->error() == QAudio::NoError ? input : nullptr;
    }
    void stop() override
    {
        if (m_source)
            m_source->stop();
    }
    void release() override { m_source.reset(); }

private:
    QAudioDevice m_device;
    std::unique_ptr<QAudioSource> m_source;
};

}  // namespace

extern "C" Q_DECL_EXPORT const Module* selvo_multimedia_module()
{
    static const Module module{
        .makePlayback = [](PlaybackEvents* events) -> std::unique_ptr<Playback> {
            return std::make_unique<MultimediaPlayback>(events);
        },
        .makeCapture = []() -> std::unique_ptr<Capture> { return std::make_unique<MultimediaCapture>(); },
    };
    return &module;
}
