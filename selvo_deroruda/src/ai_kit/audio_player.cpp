#include "selvo_deroruda/src/ai_kit/audio_player.h"

#include "selvo_deroruda/src/core/root_scope.h"

#include <QRegularExpression>

#include <stdexcept>

#ifdef SELVO_HAVE_QT_MULTIMEDIA
#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>
#endif

namespace selvo::ui {

namespace {

#ifdef SELVO_HAVE_QT_MULTIMEDIA
class MultimediaAudioPlayer final : public AudioPlayer {
public:
    MultimediaAudioPlayer()
    {
        m_player.setAudioOutput(&m_output);
        connect(&m_player, &QMediaPlayer::positionChanged, this, &AudioPlayer::positionChanged);
        connect(&m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
            if (ms > 0)
                emit durationChanged(ms);
        });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia) {
                m_completed = true;
                emit stateChanged(State::completed);
                emit completed();
            }
        });
        connect(&m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState) {
            if (!m_completed)
                emit stateChanged(state());
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this,
                [this](QMediaPlayer::Error, const QString& message) { emit errorOccurred(withoutAddressQueries(message)); });
    }

    void setSource(const QUrl& source, const QString&) override
    {
        if (!source.isValid())
            throw std::runtime_error("invalid audio address");
        m_completed = false;
        m_player.setSource(source);
    }
    void setSourceBytes(const QByteArray& bytes, const QString&) override
    {
        if (bytes.isEmpty())
            throw std::runtime_error("no audio bytes");
        m_completed = false;
        m_player.setSource(QUrl());
        m_buffer.close();
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        m_player.setSourceDevice(&m_buffer, QUrl(QStringLiteral("memory.wav")));
    }
    void play() override
    {
        m_completed = false;
        m_player.play();
    }
    void pause() override { m_player.pause(); }
    void stop() override
    {
        m_completed = false;
        m_player.stop();
    }
    void seek(qint64 positionMs) override { m_player.setPosition(positionMs); }
    [[nodiscard]] bool isPlaying() const override { return m_player.playbackState() == QMediaPlayer::PlayingState; }
    [[nodiscard]] bool isCompleted() const override { return m_completed; }
    [[nodiscard]] std::optional<qint64> durationMs() const override
    {
        return m_player.duration() > 0 ? std::optional<qint64>(m_player.duration()) : std::nullopt;
    }
    [[nodiscard]] std::optional<qint64> positionMs() const override { return m_player.position(); }
    [[nodiscard]] State state() const override
    {
        if (m_completed)
            return State::completed;
        switch (m_player.playbackState()) {
        case QMediaPlayer::PlayingState:
            return State::playing;
        case QMediaPlayer::PausedState:
            return State::paused;
        default:
            return State::stopped;
        }
    }

private:
    QBuffer m_buffer;  // before the player, which reads it
    QAudioOutput m_output;
    QMediaPlayer m_player;
    bool m_completed = false;
};
#else
class NoAudioPlayer final : public AudioPlayer {
public:
    void setSource(const QUrl&, const QString&) override
    {
        throw std::runtime_error("audio playback is not available in this build");
    }
    void play() override {}
    void pause() override {}
    void stop() override {}
    void seek(qint64) override {}
    [[nodiscard]] bool isPlaying() const override { return false; }
    [[nodiscard]] bool isCompleted() const override { return false; }
    [[nodiscard]] std::optional<qint64> durationMs() const override { return std::nullopt; }
    [[nodiscard]] std::optional<qint64> positionMs() const override { return std::nullopt; }
};
#endif

}  // namespace

void AudioPlayer::setSourceBytes(const QByteArray&, const QString&)
{
    throw std::runtime_error("audio playback from memory is not available");
}

AudioPlayer::State AudioPlayer::state() const
{
    if (isCompleted())
        return State::completed;
    return isPlaying() ? State::playing : State::stopped;
}

std::unique_ptr<AudioPlayer> createAudioPlayer(const QObject* context)
{
    if (RootScope* scope = RootScope::of(context))
        if (auto* maker = scope->holder<AudioPlayerMaker>())
            return maker->make(context);
    return createPlatformAudioPlayer();
}

std::unique_ptr<AudioPlayer> createPlatformAudioPlayer()
{
#ifdef SELVO_HAVE_QT_MULTIMEDIA
    return std::make_unique<MultimediaAudioPlayer>();
#else
    return std::make_unique<NoAudioPlayer>();
#endif
}

}  // namespace selvo::ui
