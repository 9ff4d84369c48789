#include "selvo_deroruda/src/ai/ai_kit/recording/microphone_recorder.h"

#include "selvo_deroruda/src/ai/ai_kit/multimedia_module.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>


#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace selvo::ui {

namespace {

// Pull-less capture: each buffer the input offers goes to the file as it came.
// multimedia.so's input, loaded at the first recording.
class AudioSourceRecorder final : public MicrophoneRecorder {
public:
    bool requestPermission() override { return true; }  // Qt 6.4 has no permission service
    [[nodiscard]] bool isInitialized() const override { return m_capture != nullptr; }
    void initialize() override
    {
        const multimedia::Module* module = multimedia::module();
        if (!module)
            throw MicrophoneFailure(MicrophoneFailure::Problem::unavailable,
                                    "recording is not available: the media library is missing");
        std::unique_ptr<multimedia::Capture> capture = module->makeCapture();
        if (!capture->findInput())
            throw MicrophoneFailure(MicrophoneFailure::Problem::noMicrophone, "No microphone found");
        m_capture = std::move(capture);
    }
    [[nodiscard]] bool isStarted() const override { return m_capture && m_capture->isPrepared(); }
    void startDevice() override
    {
        if (m_capture)
            m_capture->prepare(44100, 1);
    }
    void startRecording(const QString& path) override
    {
        if (!isStarted())
            throw MicrophoneFailure(MicrophoneFailure::Problem::notOpened, "Microphone is not started");
        m_file.close();
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(m_file.errorString().toStdString());
        m_level = std::numeric_limits<double>::quiet_NaN();
        QIODevice* input = m_capture->start();
        if (!input) {
            m_file.close();
            QFile::remove(path);
            throw MicrophoneFailure(MicrophoneFailure::Problem::notOpened, "Microphone could not be opened");
        }
        connect(input, &QIODevice::readyRead, this, [this, input] { take(input->readAll()); });
    }
    void stopRecording() override
    {
        if (m_capture)
            m_capture->stop();
        m_file.close();
    }
    void stopDevice() override
    {
        stopRecording();
        if (m_capture)
            m_capture->release();
    }
    [[nodiscard]] double levelDb() const override { return m_level; }

private:
    void take(const QByteArray& bytes)
    {
        if (bytes.isEmpty() || !m_file.isOpen())
            return;
        m_file.write(bytes);
        float peak = 0;
        for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) {
            float x = 0;
            std::memcpy(&x, bytes.constData() + at, 4);
            peak = std::max(peak, std::fabs(x));
        }
        m_level = 20.0 * std::log10(static_cast<double>(peak));
    }

    std::unique_ptr<multimedia::Capture> m_capture;
    QFile m_file;
    double m_level = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace

std::unique_ptr<MicrophoneRecorder> createPlatformRecorder()
{
    return std::make_unique<AudioSourceRecorder>();
}

MicrophoneRecorder* MicrophoneRecorder::of(const QObject* object)
{
    if (RootScope* scope = RootScope::of(object))
        if (auto* recorder = scope->holder<MicrophoneRecorder>())
            return recorder;
    static MicrophoneRecorder* platform = createPlatformRecorder().release();
    return platform;
}

void ensureRecorderInitialized(MicrophoneRecorder* recorder)
{
    if (!recorder->isInitialized())
        recorder->initialize();
    if (!recorder->isStarted())
        recorder->startDevice();
}

QString recordPathForNative()
{
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("recording_%1.wav").arg(QDateTime::currentMSecsSinceEpoch()));
}

std::optional<QByteArray> readRecordingFileBytes(const QString& path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QCoro::Task<std::optional<QByteArray>> readRecordingFileBytesAfterStop(QString path, Clock* clock, QObject* context,
                                                                       milliseconds wait)
{
    QPointer<QObject> guard(context);
    const bool waited = co_await ClockDelay{clock, wait, context};
    std::optional<QByteArray> bytes;
    if (waited && guard)
        bytes = readRecordingFileBytes(path);
    QFile::remove(path);
    if (!bytes || bytes->size() < 1024)
        co_return std::nullopt;
    co_return bytes;
}

}  // namespace selvo::ui
