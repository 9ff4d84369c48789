#pragma once

#include "selvo_deroruda/src/ai/ai_kit/recording/microphone_recorder.h"

#include <QFile>

#include <limits>
#include <stdexcept>
#include <string>

namespace selvo::ui::testing {

// Writes the test's bytes into the recording file when the recording stops;
// reports the level the test sets.
class FakeRecorder final : public MicrophoneRecorder {
public:
    bool requestPermission() override { return granted; }
    [[nodiscard]] bool isInitialized() const override { return initialized; }
    void initialize() override { initialized = true; }
    [[nodiscard]] bool isStarted() const override { return started; }
    void startDevice() override { started = true; }
    void startRecording(const QString& filePath) override
    {
        if (!startError.empty())  // as the platform's: its line is for the log
            throw MicrophoneFailure(MicrophoneFailure::Problem::notOpened, startError);
        path = filePath;
        QFile file(path);
        file.open(QIODevice::WriteOnly);  // the file exists while recording
        recording = true;
    }
    void stopRecording() override
    {
        if (recording) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        recording = false;
        ++stops;
    }
    void stopDevice() override
    {
        started = false;
        ++releases;
    }
    [[nodiscard]] double levelDb() const override { return level; }

    QByteArray bytes;
    double level = std::numeric_limits<double>::quiet_NaN();
    bool granted = true;
    std::string startError;
    bool initialized = false;
    bool started = false;
    bool recording = false;
    QString path;
    int stops = 0;
    int releases = 0;
};

}  // namespace selvo::ui::testing
