#pragma once

#include "selvo/ai/ai_model.h"
#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_calls.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_composition.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_history.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui {
class ClockTimer;
}

namespace selvo::ui::voice {

enum class VoiceTaskStatus { sending, completed, failed };

// One run started on this screen.
struct VoiceTask final {
    QString id;
    VoiceTaskStatus status = VoiceTaskStatus::sending;
    QString text;
    bool operator==(const VoiceTask&) const = default;
};

// The ring of a running task: 0.95 × seconds / 40, at most 0.95.
[[nodiscard]] double progressFraction(std::chrono::milliseconds elapsed);
// "12s", "1m 5s".
[[nodiscard]] QString formatDuration(std::chrono::milliseconds elapsed);
// "01:05"; minutes do not wrap.
[[nodiscard]] QString formatPosition(qint64 positionMs);

// The voice-over studio's state: the composed inputs, the runs and their
// clock, the history and the one player. `context` (the screen) gives the
// scope (translations, clock, preferences, snack bars); nothing here builds a
// widget.
class VoiceStudioState final : public QObject {
    Q_OBJECT
public:
    struct Options {
        VoiceGenStart start;
        VoiceCallsRef calls;  // required: the voice-over request
        // Wall-clock time of history entries (tests give their own).
        std::function<QDateTime()> now;
        // A run whose answer has not come by then is told as failed, so Generate
        // is free again; a voice-over its late answer brings still joins the history.
        std::chrono::milliseconds requestTimeout = std::chrono::minutes(10);
    };

    VoiceStudioState(QWidget* context, Options options, QObject* parent = nullptr);
    ~VoiceStudioState() override;

    // Makes the player (in the scope of the shown studio), loads the history
    // and applies the route's extras.
    void start();

    // --- inputs
    [[nodiscard]] const VoiceStudioInputs& inputs() const { return m_inputs; }
    [[nodiscard]] bool isDialogue() const { return isDialogueMode(m_inputs); }
    // Any edit of the inputs; changed() only when something changed.
    void edit(const std::function<void(VoiceStudioInputs&)>& change);
    void setMultiSpeakerEnabled(bool on);
    void addSpeakerRow();
    void removeSpeakerRow(int index);
    void insertDialogueTurnAt(int position);
    void removeDialogueTurn(int index);
    void reorderDialogueTurns(int oldIndex, int newIndex);
    void chooseModel(const QString& modelId);
    // The first model when none is chosen yet (the dialogue switch is left alone).
    void selectFirstModelIfNone(const std::vector<AIModel>& models);

    // --- runs
    QCoro::Task<> generate();
    [[nodiscard]] bool isGenerating() const { return m_isGenerating; }
    [[nodiscard]] const std::vector<VoiceTask>& tasks() const { return m_tasks; }
    [[nodiscard]] std::vector<VoiceTask> sendingTasks() const;
    [[nodiscard]] bool hasActiveTasks() const { return !sendingTasks().empty(); }
    [[nodiscard]] std::chrono::milliseconds elapsed() const { return m_elapsed; }
    [[nodiscard]] bool isTicking() const { return m_ticker != nullptr; }
    // Generate's text and its DZD price (none while generating).
    [[nodiscard]] QString generateLabelText() const;
    [[nodiscard]] std::optional<double> generatePrice() const;

    // --- history
    [[nodiscard]] const VoiceHistory& history() const { return m_history; }
    [[nodiscard]] int totalItemCount() const;
    [[nodiscard]] const std::optional<QString>& lastGeneratedAudioUrl() const { return m_lastGeneratedAudioUrl; }
    void restoreHistoryEntry(int index);
    [[nodiscard]] QDateTime now() const;

    // --- the player
    void playAudio(const QString& url);
    void pauseAudio();
    void seekAudio(qint64 positionMs);
    [[nodiscard]] AudioPlayer* player() const { return m_player.get(); }
    [[nodiscard]] const QString& currentAudioUrl() const { return m_currentAudioUrl; }
    [[nodiscard]] AudioPlayer::State playerState() const { return m_playerState; }
    [[nodiscard]] bool isBuffering() const { return m_isBuffering; }
    [[nodiscard]] qint64 position() const { return m_position; }
    [[nodiscard]] std::optional<qint64> duration() const { return m_duration; }
    // The entry plays or is paused with a known duration: its row shows the slider.
    [[nodiscard]] bool showsProgress(const QString& audioUrl) const;

    void showError(const Wording& text) const;
    void showSuccess(const Wording& text) const;

signals:
    void changed();
    // A finished run opens the History tab; a restored entry the Generate tab.
    void historyTabRequested();
    void generateTabRequested();

private:
    [[nodiscard]] bool mounted() const { return !m_context.isNull(); }
    void finishRun(const QString& runId, const VoiceoverResult& result);
    void stopTicker();
    void setupPlayer();
    void seedDurationAndPosition();

    QPointer<QWidget> m_context;
    Options m_options;
    VoiceStudioInputs m_inputs;

    bool m_isGenerating = false;
    std::vector<VoiceTask> m_tasks;
    QString m_activeRunId;
    std::optional<std::chrono::milliseconds> m_runStartedAt;
    std::chrono::milliseconds m_elapsed{0};
    std::unique_ptr<ClockTimer> m_ticker;
    std::unique_ptr<ClockTimer> m_deadline;
    // What a run sent, apart from the inputs typed on meanwhile.
    struct PendingRun {
        QString text;
        QString voiceLabel;
        Json snapshot;
        QString script;
        std::optional<QString> modelId;
        bool enhanceScript = false;
    };
    std::optional<PendingRun> m_pending;
    // A run answered after its time limit: a voice-over made joins the history.
    void keepLateRun(const QString& runId, const PendingRun& pending, const VoiceoverResult& result);
    // Adds a run's voice-over to the history kept in `store`, read again first
    // (a run that outlived its studio may have added one since it was loaded),
    // and answers the history now stored.
    static VoiceHistory keepInStoredHistory(PreferencesStore& store, const PendingRun& pending, const QString& audioUrl,
                                            const QDateTime& createdAt);
    static VoiceHistoryEntry historyEntry(const PendingRun& pending, const QString& audioUrl, const QDateTime& createdAt);
    // Writes `history` to `store`; a failure is logged.
    static void saveHistoryTo(VoiceHistory& history, PreferencesStore& store);

    VoiceHistory m_history;
    std::optional<QString> m_lastGeneratedAudioUrl;

    std::unique_ptr<AudioPlayer> m_player;
    QString m_currentAudioUrl;
    bool m_sourceLoaded = false;
    AudioPlayer::State m_playerState = AudioPlayer::State::stopped;
    bool m_isBuffering = false;
    qint64 m_position = 0;
    std::optional<qint64> m_duration;
};

}  // namespace selvo::ui::voice
