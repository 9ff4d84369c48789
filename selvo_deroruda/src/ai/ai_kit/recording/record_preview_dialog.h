#pragma once

#include "selvo/files/selvo_upload_file.h"
#include "selvo_deroruda/src/ai/ai_kit/audio_player.h"

#include <QCoroTask>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace selvo::ui {

class RoundPlayButton;
class ThinProgressBar;

// A recording before it is attached: played from a temporary file of its own
// while the dialog is open, saved as a copy on demand. Nothing leaves the
// device until Attach.
class RecordPreviewDialog final : public QWidget {
    Q_OBJECT
public:
    RecordPreviewDialog(SelvoUploadFile file, QWidget* parent);
    ~RecordPreviewDialog() override;

    [[nodiscard]] bool isPlayable() const { return m_playable; }
    [[nodiscard]] std::optional<QString> tempPath() const { return m_tempPath; }
    [[nodiscard]] AudioPlayer* player() const { return m_player.get(); }
    [[nodiscard]] QString statusText() const;
    // "mm:ss / mm:ss"; an unknown duration reads "--:--".
    [[nodiscard]] QString timeText() const;
    // Position ÷ duration, or none while no bar is shown.
    [[nodiscard]] std::optional<double> progress() const;

    void togglePlay();
    void saveCopy();
    void attach();
    void discard();
    // Disposes of the player and deletes the temporary file (on close).
    void dispose();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setSource();
    void rebuild();
    void closeWith(bool attach);

    SelvoUploadFile m_file;
    std::unique_ptr<AudioPlayer> m_player;
    AudioPlayer::State m_state = AudioPlayer::State::stopped;
    qint64 m_position = 0;
    std::optional<qint64> m_duration;
    bool m_playable = false;
    std::optional<QString> m_tempPath;

    QLabel* m_hint = nullptr;
    RoundPlayButton* m_play = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_time = nullptr;
    ThinProgressBar* m_bar = nullptr;
    QToolButton* m_saveCopy = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_notNow = nullptr;
    QPushButton* m_attach = nullptr;
};

// true: attach, false: discard, none: closed another way. A file without
// bytes gives false at once and shows nothing.
QCoro::Task<std::optional<bool>> showRecordAudioPreviewDialog(QWidget* context, SelvoUploadFile file);

// Writes the bytes to "preview_<ms>_<name>" in the temporary folder; its path,
// or none when that fails.
[[nodiscard]] std::optional<QString> writeBytesToTempAudioFile(const QByteArray& bytes, const QString& name);
// Deletes the file; a failure is ignored.
void deleteTempPreviewFile(const QString& path);

}  // namespace selvo::ui
