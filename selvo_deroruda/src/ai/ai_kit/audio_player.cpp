#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"

#include "selvo_deroruda/src/ai/ai_kit/multimedia_module.h"
#include "selvo_deroruda/src/kit/core/platform/lazy_library.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <stdexcept>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcMultimedia, "selvo.multimedia")

// The platform's player: multimedia.so's playback, made at the first source.
class ModuleAudioPlayer final : public AudioPlayer, private multimedia::PlaybackEvents {
public:
    void setSource(const QUrl& source, const QString&) override
    {
        if (!source.isValid())
            throw std::runtime_error("invalid audio address");
        multimedia::Playback& playback = ensurePlayback();
        m_completed = false;
        m_failed = false;
        playback.setSource(source);
    }
    void setSourceBytes(const QByteArray& bytes, const QString&) override
    {
        if (bytes.isEmpty())
            throw std::runtime_error("no audio bytes");
        multimedia::Playback& playback = ensurePlayback();
        m_completed = false;
        m_failed = false;
        playback.setSource(QUrl());  // lets go of the buffer before it changes
        m_buffer.close();
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadOnly);
        playback.setSourceDevice(&m_buffer, QUrl(QStringLiteral("memory.wav")));
    }
    void play() override
    {
        m_completed = false;
        m_failed = false;
        if (m_playback)
            m_playback->play();
    }
    void pause() override
    {
        if (m_playback)
            m_playback->pause();
    }
    void stop() override
    {
        m_completed = false;
        m_failed = false;
        if (m_playback)
            m_playback->stop();
    }
    void seek(qint64 positionMs) override
    {
        if (m_playback)
            m_playback->seek(positionMs);
    }
    [[nodiscard]] bool isPlaying() const override
    {
        return !m_failed && m_playback && m_playback->status() == multimedia::Playback::Status::playing;
    }
    [[nodiscard]] bool isCompleted() const override { return m_completed; }
    [[nodiscard]] std::optional<qint64> durationMs() const override
    {
        return m_playback && m_playback->durationMs() > 0 ? std::optional<qint64>(m_playback->durationMs())
                                                          : std::nullopt;
    }
    [[nodiscard]] std::optional<qint64> positionMs() const override
    {
        return m_playback ? std::optional<qint64>(m_playback->positionMs()) : std::nullopt;
    }
    [[nodiscard]] State state() const override
    {
        if (m_completed)
            return State::completed;
        if (m_failed)
            return State::stopped;
        switch (m_playback ? m_playback->status() : multimedia::Playback::Status::stopped) {
        case multimedia::Playback::Status::playing:
            return State::playing;
        case multimedia::Playback::Status::paused:
            return State::paused;
        default:
            return State::stopped;
        }
    }

private:
    multimedia::Playback& ensurePlayback()
    {
        if (!m_playback) {
            const multimedia::Module* module = multimedia::module();
            if (!module)
                throw std::runtime_error("audio playback is not available: the media library is missing");
            m_playback = module->makePlayback(this);
        }
        return *m_playback;
    }

    void positionChanged(qint64 ms) override { emit AudioPlayer::positionChanged(ms); }
    void durationChanged(qint64 ms) override { emit AudioPlayer::durationChanged(ms); }
    void statusChanged() override
    {
        if (!m_completed)
            report(state());
    }
    void ended() override
    {
        m_completed = true;
        report(State::completed);
        emit completed();
    }
    void report(State state)
    {
        if (state == m_reported)
            return;
        m_reported = state;
        emit stateChanged(state);
    }
    // Qt's player keeps saying it plays after a failure: it is stopped here and
    // reported stopped before the error, which is told once per play.
    void failed(const QString& message) override
    {
        if (m_failed)
            return;
        m_failed = true;
        m_completed = false;
        if (m_playback)
            m_playback->stop();
        report(State::stopped);
        emit errorOccurred(withoutAddressQueries(message));
    }

    QBuffer m_buffer;  // before the playback, which reads it
    std::unique_ptr<multimedia::Playback> m_playback;
    bool m_completed = false;
    bool m_failed = false;  // since the last failure, until the next source, play or stop
    State m_reported = State::stopped;
};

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
    return std::make_unique<ModuleAudioPlayer>();
}

namespace multimedia {

const Module* module()
{
    static const Module* const loaded = [] {
        auto entry = reinterpret_cast<Entry>(lazyLibraryEntry(QStringLiteral("multimedia"), "selvo_multimedia_module", lcMultimedia()));
        return entry ? entry() : nullptr;
    }();
    return loaded;
}

}  // namespace multimedia

}  // namespace selvo::ui
