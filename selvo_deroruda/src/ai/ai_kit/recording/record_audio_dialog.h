#pragma once

#include "selvo/attachments/attachment.h"
#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/recording_calls.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace selvo::ui {

class MicrophoneRecorder;
class RoundPlayButton;
class RoundRecordButton;

struct RecordDialogOptions {
    RecordingCallsRef calls;           // required: the recording's upload
    AudioPlayerFactory playerFactory;  // empty: the platform's player
};

// Records a voice sample, keeps a copy in Downloads and uploads it to
// "/ai/audio". The microphone and the
// recording file never outlive it.
class RecordAudioDialog final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { idle, recording, stopped };

    explicit RecordAudioDialog(RecordDialogOptions options, QWidget* parent = nullptr);
    ~RecordAudioDialog() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    // What went wrong, in the language shown.
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] std::optional<QByteArray> recordedBytes() const { return m_bytes; }
    [[nodiscard]] AudioPlayer* previewPlayer() const { return m_player.get(); }

    // The round button: starts in idle, stops while recording.
    void toggleRecording();
    void togglePreviewPlay();
    void saveToDevice();
    QCoro::Task<> save();
    void remove();
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void startRecording();
    QCoro::Task<> stopRecording();
    void fail(const Wording& text, bool snack);
    void saveBytesToDevice(const QByteArray& bytes);
    void initPreviewPlayer(const QByteArray& bytes);
    void releaseMicrophone();
    void closeWith(std::optional<std::vector<Attachment>> result);
    void rebuild();

    RecordDialogOptions m_options;
    Clock* m_clock;
    MicrophoneRecorder* m_recorder;
    Phase m_phase = Phase::idle;
    std::optional<QString> m_path;
    std::optional<milliseconds> m_startedAt;
    milliseconds m_elapsed{0};
    milliseconds m_recorded{0};
    std::optional<QByteArray> m_bytes;
    Wording m_error;  // read again as the language changes
    bool m_uploading = false;
    bool m_micLive = false;   // the recorder is writing for this dialog
    bool m_stopping = false;  // between the stop and the read of the file
    std::unique_ptr<ClockTimer> m_tick;
    std::unique_ptr<ClockTimer> m_pulse;
    std::unique_ptr<AudioPlayer> m_player;
    QObject* m_life = new QObject(this);  // the context of waits; deleted first
    bool m_disposed = false;

    QLabel* m_title = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_errorBox = nullptr;
    QWidget* m_recordArea = nullptr;
    QLabel* m_rec = nullptr;
    QLabel* m_clockLabel = nullptr;
    RoundRecordButton* m_round = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_stoppedArea = nullptr;
    RoundPlayButton* m_play = nullptr;
    QLabel* m_previewLabel = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_save = nullptr;
};

// Opens the dialog modally over `context`'s window: one audio attachment of
// the stored recording, or nothing.
QCoro::Task<std::optional<std::vector<Attachment>>> showRecordAudioDialog(QWidget* context,
                                                                          RecordDialogOptions options);

// Makes the AI kit's record kind open this dialog and its record button the
// recording overlay.
void installRecordAudioDialog(RecordingCallsRef calls);

}  // namespace selvo::ui
