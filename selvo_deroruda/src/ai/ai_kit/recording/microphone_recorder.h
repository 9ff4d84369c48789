#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace selvo::ui {

// What stopped the microphone, for the merchant's words (what() is for the log).
class MicrophoneFailure final : public std::runtime_error {
public:
    enum class Problem { unavailable, noMicrophone, notOpened };
    MicrophoneFailure(Problem problem, const std::string& line) : std::runtime_error(line), m_problem(problem) {}
    [[nodiscard]] Problem problem() const { return m_problem; }

private:
    Problem m_problem;
};

// The microphone: the default input, 32-bit float samples, 44,100 Hz, one
// channel, written as bare floats into a file per recording. The root scope
// holds one as holder<MicrophoneRecorder>() (tests give a fake); without it
// the process-wide platform recorder is used.
class MicrophoneRecorder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the microphone may be used (granted where the platform asks nobody).
    [[nodiscard]] virtual bool requestPermission() = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    // Throws MicrophoneFailure when there is no input device.
    virtual void initialize() = 0;
    [[nodiscard]] virtual bool isStarted() const = 0;
    virtual void startDevice() = 0;
    // Throws MicrophoneFailure when the device cannot be opened, std::runtime_error when the file cannot.
    virtual void startRecording(const QString& path) = 0;
    virtual void stopRecording() = 0;
    // Releases the input device.
    virtual void stopDevice() = 0;
    // 20·log10(peak) of the last buffer; NaN before any.
    [[nodiscard]] virtual double levelDb() const = 0;

    [[nodiscard]] static MicrophoneRecorder* of(const QObject* object);
};

[[nodiscard]] std::unique_ptr<MicrophoneRecorder> createPlatformRecorder();

// Initialises the device once and starts it when it is not started.
void ensureRecorderInitialized(MicrophoneRecorder* recorder);
// A new file in the temporary folder: recording_<ms since the epoch>.wav.
[[nodiscard]] QString recordPathForNative();
// All bytes of the file, or nothing when it is missing or unreadable.
[[nodiscard]] std::optional<QByteArray> readRecordingFileBytes(const QString& path);
// Waits `wait` on `clock`, reads the file and deletes it; nothing when under
// 1024 bytes, or when `context` went first.
QCoro::Task<std::optional<QByteArray>> readRecordingFileBytesAfterStop(QString path, Clock* clock, QObject* context,
                                                                       milliseconds wait = milliseconds(400));

}  // namespace selvo::ui
