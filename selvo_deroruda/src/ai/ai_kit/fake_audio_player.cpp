#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <algorithm>
#include <stdexcept>

namespace selvo::ui {

FakeAudioPlayer::FakeAudioPlayer(Clock* clock, std::optional<qint64> durationMs, QString refusal)
    : m_clock(clock), m_duration(durationMs), m_refusal(std::move(refusal))
{
}

void FakeAudioPlayer::setSource(const QUrl& url, const QString& mime)
{
    if (!m_refusal.isEmpty())
        throw std::runtime_error(m_refusal.toStdString());
    if (!url.isValid())
        throw std::runtime_error("invalid audio address");
    haltTimers();
    source = url;
    bytes.clear();
    mimeType = mime;
    m_loaded = true;
    m_base = 0;
    setState(State::stopped);
    if (m_duration)
        emit durationChanged(*m_duration);
}

void FakeAudioPlayer::setSourceBytes(const QByteArray& data, const QString& mime)
{
    if (!m_refusal.isEmpty())
        throw std::runtime_error(m_refusal.toStdString());
    if (data.isEmpty())
        throw std::runtime_error("no audio bytes");
    haltTimers();
    source = QUrl();
    bytes = data;
    mimeType = mime;
    m_loaded = true;
    m_base = 0;
    setState(State::stopped);
    if (m_duration)
        emit durationChanged(*m_duration);
}

void FakeAudioPlayer::play()
{
    calls << QStringLiteral("play");
    if (!m_loaded || m_state == State::playing)
        return;
    if (m_state == State::completed)
        m_base = m_duration.value_or(m_base);
    if (m_duration && m_base >= *m_duration) {
        finish();
        return;
    }
    setState(State::playing);
    runTimers();
}

void FakeAudioPlayer::runTimers()
{
    m_startedAt = m_clock->now();
    m_tick = m_clock->start(milliseconds(50), true, this, [this] { tick(); });
    if (m_duration)
        m_end = m_clock->start(milliseconds(*m_duration - m_base), false, this, [this] { finish(); });
}

void FakeAudioPlayer::pause()
{
    calls << QStringLiteral("pause");
    if (m_state != State::playing)
        return;
    m_base = positionMs().value_or(0);
    haltTimers();
    setState(State::paused);
}

void FakeAudioPlayer::stop()
{
    calls << QStringLiteral("stop");
    haltTimers();
    m_base = 0;
    setState(State::stopped);
}

void FakeAudioPlayer::seek(qint64 positionMs)
{
    calls << QStringLiteral("seek %1").arg(positionMs);
    const bool playing = m_state == State::playing;
    haltTimers();
    m_base = std::max<qint64>(0, m_duration ? std::min(positionMs, *m_duration) : positionMs);
    if (m_state == State::completed)
        setState(State::paused);
    emit positionChanged(m_base);
    if (playing)
        runTimers();
}

void FakeAudioPlayer::fail(const QString& message)
{
    haltTimers();
    m_base = 0;
    setState(State::stopped);
    emit errorOccurred(message);
}

std::optional<qint64> FakeAudioPlayer::positionMs() const
{
    if (!m_loaded)
        return std::nullopt;
    if (m_state != State::playing)
        return m_base;
    const qint64 at = m_base + (m_clock->now() - m_startedAt).count();
    return m_duration ? std::min(at, *m_duration) : at;
}

void FakeAudioPlayer::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void FakeAudioPlayer::tick()
{
    emit positionChanged(positionMs().value_or(0));
}

void FakeAudioPlayer::finish()
{
    haltTimers();
    m_base = m_duration.value_or(m_base);
    emit positionChanged(m_base);
    setState(State::completed);
    emit completed();
}

void FakeAudioPlayer::haltTimers()
{
    m_tick.reset();
    m_end.reset();
}

std::unique_ptr<AudioPlayer> FakeAudioPlayerMaker::make(const QObject* context)
{
    auto player = std::make_unique<FakeAudioPlayer>(RootScope::clockOf(context), durationMs, refusal);
    made.emplace_back(player.get());
    return player;
}

FakeAudioPlayer* FakeAudioPlayerMaker::last() const
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

}  // namespace selvo::ui
