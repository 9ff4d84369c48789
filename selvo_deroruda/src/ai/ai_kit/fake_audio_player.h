#pragma once

#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"
#include "selvo_deroruda/src/kit/core/clock.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui {

// A player for tests: it makes no sound; its duration is scripted and its
// position runs on the clock while it plays, ending in completed.
class FakeAudioPlayer final : public AudioPlayer {
    Q_OBJECT
public:
    FakeAudioPlayer(Clock* clock, std::optional<qint64> durationMs, QString refusal);

    void setSource(const QUrl& source, const QString& mimeType) override;
    void setSourceBytes(const QByteArray& bytes, const QString& mimeType) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(qint64 positionMs) override;
    [[nodiscard]] bool isPlaying() const override { return m_state == State::playing; }
    [[nodiscard]] bool isCompleted() const override { return m_state == State::completed; }
    [[nodiscard]] std::optional<qint64> durationMs() const override { return m_loaded ? m_duration : std::nullopt; }
    [[nodiscard]] std::optional<qint64> positionMs() const override;
    [[nodiscard]] State state() const override { return m_state; }
    // The platform failing while it plays: stopped first, then the error.
    void fail(const QString& message);

    QUrl source;
    QByteArray bytes;
    QString mimeType;
    QStringList calls;  // "play", "pause", "stop", "seek <ms>" in order

private:
    void setState(State state);
    void runTimers();
    void tick();
    void finish();
    void haltTimers();

    Clock* m_clock;
    std::optional<qint64> m_duration;
    QString m_refusal;
    bool m_loaded = false;
    State m_state = State::stopped;
    qint64 m_base = 0;             // the position when the play began
    milliseconds m_startedAt{0};  // clock time of that play
    std::unique_ptr<ClockTimer> m_tick;
    std::unique_ptr<ClockTimer> m_end;
};

// Put into a test's root scope with addHolder<AudioPlayerMaker>(...): every
// player made under it is a FakeAudioPlayer on the clock of its context.
class FakeAudioPlayerMaker final : public AudioPlayerMaker {
    Q_OBJECT
public:
    using AudioPlayerMaker::AudioPlayerMaker;
    [[nodiscard]] std::unique_ptr<AudioPlayer> make(const QObject* context) override;

    // The last player made that still lives, or none.
    [[nodiscard]] FakeAudioPlayer* last() const;

    std::optional<qint64> durationMs;  // none: the duration stays unknown
    QString refusal;                   // not empty: every source is refused with it
    std::vector<QPointer<FakeAudioPlayer>> made;
};

}  // namespace selvo::ui
