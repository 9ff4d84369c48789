#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui {

// One loaded audio for the attachment chips. After the end it keeps the
// audio (a later play starts from a seek). Failures come as errorOccurred.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Throws std::runtime_error when the source cannot be set.
    virtual void setSource(const QUrl& source, const QString& mimeType) = 0;
    // Plays bytes held in memory (a recording before it is stored); the
    // default throws std::runtime_error.
    virtual void setSourceBytes(const QByteArray& bytes, const QString& mimeType);
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual bool isCompleted() const = 0;
    [[nodiscard]] virtual std::optional<qint64> durationMs() const = 0;
    [[nodiscard]] virtual std::optional<qint64> positionMs() const = 0;

signals:
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void completed();
    void errorOccurred(const QString& message);
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

// The platform's player (Qt Multimedia when the build has it; otherwise one
// that refuses every source).
[[nodiscard]] std::unique_ptr<AudioPlayer> createPlatformAudioPlayer();

}  // namespace selvo::ui
