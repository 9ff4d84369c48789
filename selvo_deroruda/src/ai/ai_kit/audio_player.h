#pragma once

#include "selvo_deroruda/src/kit/core/platform/log_addresses.h"  // player failures name their source

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui {

// One loaded audio: bytes, a file or a network address. After the end it
// keeps the audio (a later play starts from a seek). A failure while playing
// stops it: stateChanged(stopped) comes first, then one errorOccurred per
// play. Make one with createAudioPlayer(context).
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    enum class State { stopped, playing, paused, completed };
    Q_ENUM(State)

    using QObject::QObject;
    // A file (QUrl::fromLocalFile) or a network address. Throws
    // std::runtime_error when the source cannot be set.
    virtual void setSource(const QUrl& source, const QString& mimeType) = 0;
    // Plays bytes held in memory (a recording before it is stored); the
    // default throws std::runtime_error.
    virtual void setSourceBytes(const QByteArray& bytes, const QString& mimeType);
    // Plays from the current position (resumes after a pause).
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual bool isCompleted() const = 0;
    [[nodiscard]] virtual std::optional<qint64> durationMs() const = 0;
    [[nodiscard]] virtual std::optional<qint64> positionMs() const = 0;
    // The default tells playing and completed from the two flags above.
    [[nodiscard]] virtual State state() const;

signals:
    void stateChanged(selvo::ui::AudioPlayer::State state);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void completed();
    void errorOccurred(const QString& message);
};

using AudioPlayerFactory = std::function<std::unique_ptr<AudioPlayer>()>;

// The platform's player: multimedia.so's, loaded at the first source (one
// that refuses every source when that library is missing).
[[nodiscard]] std::unique_ptr<AudioPlayer> createPlatformAudioPlayer();

// Makes the players of the widgets under a root scope. The scope holds one as
// holder<AudioPlayerMaker>() (tests give a FakeAudioPlayerMaker).
class AudioPlayerMaker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A player for a widget under the scope (`context`).
    [[nodiscard]] virtual std::unique_ptr<AudioPlayer> make(const QObject* context) = 0;
};

// The scope's player for `context`; the platform's without a maker.
[[nodiscard]] std::unique_ptr<AudioPlayer> createAudioPlayer(const QObject* context);

}  // namespace selvo::ui
