// The studio's runs, history and player.
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_voice_gen.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLoggingCategory>
#include <QUrl>
#include <QWidget>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcVoiceHistory)

namespace selvo::ui::voice {

using std::chrono::milliseconds;

double progressFraction(milliseconds elapsed)
{
    const double seconds = static_cast<double>(elapsed.count() / 1000);
    return std::clamp(seconds / 40.0 * 0.95, 0.0, 0.95);
}

QString formatDuration(milliseconds elapsed)
{
    const qint64 s = elapsed.count() / 1000;
    if (s < 60)
        return QString::number(s) + QLatin1Char('s');
    return QString::number(s / 60) + QStringLiteral("m ") + QString::number(s % 60) + QLatin1Char('s');
}

QString formatPosition(qint64 positionMs)
{
    const qint64 s = std::max<qint64>(0, positionMs / 1000);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

namespace {

PreferencesStore* preferencesOf(const QObject* context)
{
    RootScope* scope = context ? RootScope::of(context) : nullptr;
    return scope ? scope->holder<PreferencesStore>() : nullptr;
}

}  // namespace

VoiceStudioState::VoiceStudioState(QWidget* context, Options options, QObject* parent)
    : QObject(parent), m_context(context), m_options(std::move(options))
{
}

VoiceStudioState::~VoiceStudioState()
{
    m_ticker.reset();
    m_deadline.reset();
    if (m_player)
        m_player->disconnect(this);
}

void VoiceStudioState::start()
{
    if (!m_player)
        setupPlayer();
    if (const PreferencesStore* store = preferencesOf(m_context))
        m_history.load(*store);
    applyStart(m_inputs, m_options.start);
    emit changed();
}

QDateTime VoiceStudioState::now() const
{
    return m_options.now ? m_options.now() : QDateTime::currentDateTime();
}

namespace {

using VoiceErrors = i18n::TranslationsVoiceGenErrorsAr;

// A playback failure under `pattern`'s words, both read in the language the bar shows in.
Wording audioFailure(const QString& (VoiceErrors::*pattern)() const, const std::exception_ptr& failure)
{
    return [pattern, why = failureWording(failure)](const i18n::Translations& t) {
        return i18n::fillTokens((t.voiceGen().errors().*pattern)(), {{u"error", why.in(t)}});
    };
}

}  // namespace

void VoiceStudioState::showError(const Wording& text) const
{
    if (mounted())
        showErrorSnackBar(m_context, text);
}

void VoiceStudioState::showSuccess(const Wording& text) const
{
    if (mounted())
        showSuccessSnackBar(m_context, text);
}

// --- inputs

void VoiceStudioState::edit(const std::function<void(VoiceStudioInputs&)>& change)
{
    VoiceStudioInputs next = m_inputs;
    change(next);
    if (next == m_inputs)
        return;
    m_inputs = std::move(next);
    emit changed();
}

void VoiceStudioState::setMultiSpeakerEnabled(bool on)
{
    edit([on](VoiceStudioInputs& in) { voice::setMultiSpeakerEnabled(in, on); });
}

void VoiceStudioState::addSpeakerRow()
{
    std::optional<VoiceRefusal> refusal;
    edit([&](VoiceStudioInputs& in) { refusal = voice::addSpeakerRow(in); });
    if (refusal)
        showError([refusal = *refusal](const i18n::Translations& t) { return refusalText(t, refusal); });
}

void VoiceStudioState::removeSpeakerRow(int index)
{
    std::optional<VoiceRefusal> refusal;
    edit([&](VoiceStudioInputs& in) { refusal = voice::removeSpeakerRow(in, index); });
    if (refusal)
        showError([refusal = *refusal](const i18n::Translations& t) { return refusalText(t, refusal); });
}

void VoiceStudioState::insertDialogueTurnAt(int position)
{
    edit([position](VoiceStudioInputs& in) { voice::insertDialogueTurnAt(in, position); });
}

void VoiceStudioState::removeDialogueTurn(int index)
{
    edit([index](VoiceStudioInputs& in) { voice::removeDialogueTurn(in, index); });
}

void VoiceStudioState::reorderDialogueTurns(int oldIndex, int newIndex)
{
    edit([=](VoiceStudioInputs& in) { voice::reorderDialogueTurns(in, oldIndex, newIndex); });
}

void VoiceStudioState::chooseModel(const QString& modelId)
{
    edit([&](VoiceStudioInputs& in) { voice::chooseModel(in, modelId); });
}

void VoiceStudioState::selectFirstModelIfNone(const std::vector<AIModel>& models)
{
    if (m_inputs.selectedModelId || models.empty())
        return;
    const QString id = QString::fromStdString(models.front().id);
    edit([&](VoiceStudioInputs& in) { in.selectedModelId = id; });
}

// --- runs

std::vector<VoiceTask> VoiceStudioState::sendingTasks() const
{
    std::vector<VoiceTask> out;
    for (const VoiceTask& task : m_tasks)
        if (task.status == VoiceTaskStatus::sending)
            out.push_back(task);
    return out;
}

int VoiceStudioState::totalItemCount() const
{
    return static_cast<int>(sendingTasks().size() + m_history.entries().size());
}

QString VoiceStudioState::generateLabelText() const
{
    const auto& actions = i18n::translationsOf(m_context).voiceGen().actions();
    return m_isGenerating ? actions.generating() : actions.generate();
}

std::optional<double> VoiceStudioState::generatePrice() const
{
    if (m_isGenerating)
        return std::nullopt;
    return estimateVoiceCostDzd(aiCalculatorFor(m_context), m_inputs);
}

QCoro::Task<> VoiceStudioState::generate()
{
    if (m_isGenerating)
        co_return;
    const i18n::Translations& t = i18n::translationsOf(m_context);
    auto prepared = prepareVoiceRun(t, m_inputs);
    if (const auto* refusal = std::get_if<VoiceRefusal>(&prepared)) {
        showError([refusal = *refusal](const i18n::Translations& t) { return refusalText(t, refusal); });
        co_return;
    }
    PreparedVoiceRun run = std::get<PreparedVoiceRun>(std::move(prepared));
    Clock* clock = RootScope::clockOf(m_context ? static_cast<QObject*>(m_context) : this);

    const QString runId = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000 + qint64(m_tasks.size()));
    m_tasks.push_back({runId, VoiceTaskStatus::sending, run.text});
    m_isGenerating = true;
    m_activeRunId = runId;
    m_runStartedAt = clock->now();
    m_elapsed = milliseconds(0);
    m_ticker = clock->start(milliseconds(1000), true, this, [this, clock] {
        if (mounted() && m_runStartedAt) {
            m_elapsed = clock->now() - *m_runStartedAt;
            emit changed();
        }
    });
    m_deadline = clock->start(m_options.requestTimeout, false, this, [this, runId] {
        finishRun(runId, VoiceoverResult{});  // told in the studio's own words
    });
    m_pending = PendingRun{run.text, run.voiceLabel, captureSnapshot(m_inputs), m_inputs.script,
                           m_inputs.selectedModelId, m_inputs.enhanceScript};
    emit changed();

    QPointer<VoiceStudioState> guard(this);
    // A voice-over made after the studio closed still joins the stored
    // history: it is paid for, and the studio shows it when opened again.
    const QPointer<PreferencesStore> store = preferencesOf(m_context);
    const PendingRun pending = *m_pending;
    const std::function<QDateTime()> clockNow = m_options.now;
    auto request = m_options.calls->generateVoiceover(std::move(run.request));
    const VoiceoverResult answer = co_await std::move(request);
    if (!guard) {
        if (store && answer.success && answer.audioUrl && !answer.audioUrl->empty())
            (void)keepInStoredHistory(*store, pending, QString::fromStdString(*answer.audioUrl),
                                      clockNow ? clockNow() : QDateTime::currentDateTime());
        co_return;
    }
    if (runId != m_activeRunId) {
        keepLateRun(runId, pending, answer);
        co_return;
    }
    finishRun(runId, answer);
}

// Answered after its time limit told it failed: a voice-over made is paid for,
// so it joins the history as any other (a later run may be going meanwhile).
void VoiceStudioState::keepLateRun(const QString& runId, const PendingRun& pending, const VoiceoverResult& result)
{
    if (!result.success || !result.audioUrl || result.audioUrl->empty())
        return;  // told as failed already
    const QString audioUrl = QString::fromStdString(*result.audioUrl);
    if (PreferencesStore* store = preferencesOf(m_context))
        m_history = keepInStoredHistory(*store, pending, audioUrl, now());
    else
        m_history.append(historyEntry(pending, audioUrl, now()));
    const auto task = std::find_if(m_tasks.begin(), m_tasks.end(), [&](const VoiceTask& x) { return x.id == runId; });
    if (task != m_tasks.end())
        task->status = VoiceTaskStatus::completed;
    m_lastGeneratedAudioUrl = audioUrl;
    emit changed();
    showSuccess([](const i18n::Translations& t) {
        return t.voiceGen().success().voiceoverGeneratedSuccessfully();
    });
}

VoiceHistory VoiceStudioState::keepInStoredHistory(PreferencesStore& store, const PendingRun& pending,
                                                   const QString& audioUrl, const QDateTime& createdAt)
{
    VoiceHistory history;
    history.load(store);
    history.append(historyEntry(pending, audioUrl, createdAt));
    saveHistoryTo(history, store);
    return history;
}

VoiceHistoryEntry VoiceStudioState::historyEntry(const PendingRun& pending, const QString& audioUrl,
                                                 const QDateTime& createdAt)
{
    return {.audioUrl = audioUrl,
            .text = pending.text,
            .modelId = pending.modelId,
            .voiceName = pending.voiceLabel,
            .enhancedScript = pending.enhanceScript,
            .createdAt = createdAt,
            .snapshot = pending.snapshot};
}

void VoiceStudioState::saveHistoryTo(VoiceHistory& history, PreferencesStore& store)
{
    try {
        history.save(store, QDateTime::currentMSecsSinceEpoch());
    } catch (const std::exception& error) {
        qCWarning(lcVoiceHistory).noquote() << "Error saving voice history:" << error.what();
    }
}

void VoiceStudioState::stopTicker()
{
    m_ticker.reset();
    m_deadline.reset();
}

void VoiceStudioState::finishRun(const QString& runId, const VoiceoverResult& result)
{
    if (runId != m_activeRunId)
        return;  // answered after its time-out, or the run already ended
    m_activeRunId.clear();
    stopTicker();
    const auto task = std::find_if(m_tasks.begin(), m_tasks.end(), [&](const VoiceTask& x) { return x.id == runId; });
    const bool ok = result.success && result.audioUrl && !result.audioUrl->empty();
    m_runStartedAt.reset();
    m_elapsed = milliseconds(0);
    PendingRun pending = m_pending.value_or(PendingRun{});
    m_pending.reset();
    if (!ok) {
        if (task != m_tasks.end())
            task->status = VoiceTaskStatus::failed;
        m_isGenerating = false;
        emit changed();
        if (result.failure)  // no answer, or the server's own failure: its words, else the system's
            showError(failureWording(result.failure));
        else
            showError(actionFailureWording(result.error, [](const i18n::Translations& t) {
                return t.voiceGen().errors().failedToGenerateVoiceover();
            }));
        return;
    }
    const QString audioUrl = QString::fromStdString(*result.audioUrl);
    if (task != m_tasks.end())
        task->status = VoiceTaskStatus::completed;
    if (m_player && m_playerState == AudioPlayer::State::playing)
        m_player->stop();
    if (PreferencesStore* store = preferencesOf(m_context))
        m_history = keepInStoredHistory(*store, pending, audioUrl, now());
    else
        m_history.append(historyEntry(pending, audioUrl, now()));
    // A script typed on while the run was out is the next one's.
    if (m_inputs.script == pending.script)
        m_inputs.script.clear();
    m_lastGeneratedAudioUrl = audioUrl;
    m_isGenerating = false;
    emit changed();
    emit historyTabRequested();
    QPointer<VoiceStudioState> guard(this);
    QMetaObject::invokeMethod(
        this,
        [guard, audioUrl] {
            if (guard && guard->mounted())
                guard->playAudio(audioUrl);
        },
        Qt::QueuedConnection);
    showSuccess([](const i18n::Translations& t) {
        return t.voiceGen().success().voiceoverGeneratedSuccessfully();
    });
}

void VoiceStudioState::restoreHistoryEntry(int index)
{
    const auto& entries = m_history.entries();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return;
    const VoiceHistoryEntry entry = entries[static_cast<std::size_t>(index)];
    m_lastGeneratedAudioUrl = entry.audioUrl;
    applyHistoryEntry(m_inputs, entry);
    emit changed();
    emit generateTabRequested();
}

// --- the player

void VoiceStudioState::setupPlayer()
{
    m_player = createAudioPlayer(m_context ? static_cast<QObject*>(m_context) : this);
    if (!m_player)
        return;
    AudioPlayer* player = m_player.get();
    connect(player, &AudioPlayer::stateChanged, this, [this](AudioPlayer::State state) {
        if (!mounted())
            return;
        m_playerState = state;
        if (state != AudioPlayer::State::completed)
            m_isBuffering = false;
        emit changed();
    });
    connect(player, &AudioPlayer::completed, this, [this] {
        if (!mounted())
            return;
        m_playerState = AudioPlayer::State::stopped;
        m_isBuffering = false;
        m_position = 0;
        emit changed();
    });
    connect(player, &AudioPlayer::positionChanged, this, [this](qint64 ms) {
        if (mounted() && ms != m_position) {
            m_position = ms;
            emit changed();
        }
    });
    connect(player, &AudioPlayer::durationChanged, this, [this](qint64 ms) {
        if (mounted()) {
            m_duration = ms;
            emit changed();
        }
    });
    connect(player, &AudioPlayer::errorOccurred, this, [this](const QString& message) {
        if (!mounted())
            return;
        m_isBuffering = false;
        emit changed();
        showError(QString(i18n::translationsOf(m_context).voiceGen().errors().errorPlayingAudio())
                      .replace(QStringLiteral("{error}"), message));
    });
}

void VoiceStudioState::playAudio(const QString& url)
{
    if (!m_player)
        setupPlayer();
    if (!m_player)
        return;
    const bool same = url == m_currentAudioUrl;
    using State = AudioPlayer::State;
    try {
        if (same && m_playerState == State::playing) {
            m_player->pause();
            return;
        }
        if (same && m_playerState == State::paused && m_sourceLoaded) {
            m_player->play();
            return;
        }
        const bool fromStart = m_playerState == State::stopped || m_playerState == State::completed;
        if (!same || fromStart) {
            m_isBuffering = true;
            m_position = 0;
            m_duration.reset();
            emit changed();
        }
        if (!same)
            m_player->stop();
        if (!same || !m_sourceLoaded) {
            m_sourceLoaded = false;
            m_player->setSource(QUrl(url), QStringLiteral("audio/wav"));
            m_sourceLoaded = true;
            m_currentAudioUrl = url;
            emit changed();
        } else if (fromStart) {
            m_player->seek(0);
        }
        m_player->play();
        seedDurationAndPosition();
    } catch (const std::exception&) {
        m_isBuffering = false;
        emit changed();
        showError(audioFailure(&VoiceErrors::errorPlayingAudio, std::current_exception()));
    }
}

void VoiceStudioState::pauseAudio()
{
    if (!m_player)
        return;
    try {
        m_player->pause();
    } catch (const std::exception&) {
        showError(audioFailure(&VoiceErrors::errorPausingAudio, std::current_exception()));
    }
}

void VoiceStudioState::seekAudio(qint64 positionMs)
{
    if (!m_player)
        return;
    try {
        m_player->seek(positionMs);
        m_position = positionMs;
        emit changed();
    } catch (const std::exception&) {
        showError(audioFailure(&VoiceErrors::errorPlayingAudio, std::current_exception()));
    }
}

void VoiceStudioState::seedDurationAndPosition()
{
    if (const auto duration = m_player->durationMs(); duration && *duration >= 1) {
        m_duration = *duration;
        emit changed();
    }
    if (const auto position = m_player->positionMs()) {
        m_position = *position;
        emit changed();
    }
}

bool VoiceStudioState::showsProgress(const QString& audioUrl) const
{
    return audioUrl == m_currentAudioUrl
           && (m_playerState == AudioPlayer::State::playing || m_playerState == AudioPlayer::State::paused)
           && m_duration && *m_duration >= 1;
}

}  // namespace selvo::ui::voice
