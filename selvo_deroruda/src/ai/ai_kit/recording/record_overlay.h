#pragma once

#include "selvo/files/selvo_upload_file.h"
#include "selvo_deroruda/src/ai/ai_kit/recording/recording_calls.h"
#include "selvo_deroruda/src/ai/ai_kit/recording_seams.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"

#include <QCoroTask>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

#include <memory>
#include <optional>

namespace selvo::ui {

class MicrophoneRecorder;
class Route;

// The input level for the wave: −60 dB and below 0, 0 dB and above 1, a
// reading that is not a number 1.
[[nodiscard]] double normalizeRecordLevel(double db);
// The wobbling circle on a canvas: 81 points round a radius of 34 with five
// lobes, 4.2 deep at level 0 and 14 deep at level 1, turned by the phase.
[[nodiscard]] QPainterPath waveCirclePath(QSizeF canvas, double level, double phase);

// The round recording indicator over an anchor: an entry of the root view's
// overlay layer that covers only its 96 × 96 circle and follows the anchor's
// centre. It records from its first frame; a press released on the circle
// ends the recording, shows the preview and uploads an accepted one to
// "/ai/audio". `onDone` runs once, after the entry is removed. When the
// anchor leaves the screen the microphone is released, the recording file
// deleted and the result is none.
class RecordOverlay final : public OverlayEntry {
    Q_OBJECT
public:
    enum class Phase { starting, recording, preparing, preview, uploading, closed };

    RecordOverlay(QSize anchorSize, QWidget* anchor, RecordingCallsRef calls, RecordOverlayDone onDone);
    ~RecordOverlay() override;

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] double level() const { return m_level; }
    [[nodiscard]] bool waveShown() const;
    [[nodiscard]] std::optional<QString> recordingPath() const { return m_path; }

    void layoutIn(const QRect& windowRect) override;
    // The release of a press that began on the circle.
    void release();
    // Ends as when the anchor leaves the screen: the microphone released, the
    // recording deleted, the result none.
    void abandon();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startRecording();
    QCoro::Task<> stopAndUpload();
    QCoro::Task<std::optional<SelvoUploadFile>> fileForUpload();
    void completeWithError(const QString& message);
    void closeWith(std::optional<std::vector<Attachment>> result);
    void releaseMicrophone();
    void watchAnchor();
    void follow();
    void frame();

    QSize m_anchorSize;
    QPointer<QWidget> m_anchor;
    RecordingCallsRef m_calls;
    RecordOverlayDone m_onDone;
    Clock* m_clock;
    MicrophoneRecorder* m_recorder;
    Phase m_phase = Phase::starting;
    double m_level = 0;
    bool m_micLive = false;
    bool m_pressed = false;
    std::optional<QString> m_path;
    milliseconds m_born{0};
    milliseconds m_uploadStarted{0};
    QPointer<Route> m_preview;
    QObject* m_life = new QObject(this);  // the context of waits; deleted first
    QList<QPointer<QObject>> m_watched;
    std::unique_ptr<ClockTimer> m_levelTimer;
    std::unique_ptr<ClockTimer> m_frames;
};

// The entry point of the AI kit's record button and of AnchoredRecordButton.
void openRecordOverlay(QSize anchorSize, QWidget* anchor, RecordingCallsRef calls, RecordOverlayDone onDone);
// The overlay over `anchor` as a task: the uploaded recording, empty when none.
QCoro::Task<std::vector<Attachment>> recordWithOverlay(QWidget* anchor, RecordingCallsRef calls);

// A 40 × 40 record button; a completed click opens the recording overlay over
// it and hands its result to `onResult`.
class AnchoredRecordButton final : public QToolButton {
    Q_OBJECT
public:
    AnchoredRecordButton(RecordingCallsRef calls, RecordOverlayDone onResult, int cornerRadius, QWidget* parent = nullptr);
    ~AnchoredRecordButton() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    void retranslate();

    RecordingCallsRef m_calls;
    RecordOverlayDone m_onResult;
    int m_cornerRadius;
    QPointer<RecordOverlay> m_open;
};

}  // namespace selvo::ui
