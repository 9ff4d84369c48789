#pragma once

// What multimedia.so hands over: the player and the microphone behind plain
// interfaces, so that only that library links Qt Multimedia and it is loaded
// at the first play or recording, not with the application.

#include <QIODevice>
#include <QString>
#include <QUrl>

#include <memory>

namespace selvo::ui::multimedia {

// What a playback reports, on the thread that made it.
class PlaybackEvents {
public:
    virtual ~PlaybackEvents() = default;
    virtual void positionChanged(qint64 positionMs) = 0;
    virtual void durationChanged(qint64 durationMs) = 0;
    virtual void statusChanged() = 0;  // playing, paused or stopped
    virtual void ended() = 0;
    virtual void failed(const QString& message) = 0;
};

class Playback {
public:
    enum class Status { stopped, playing, paused };

    virtual ~Playback() = default;
    virtual void setSource(const QUrl& source) = 0;
    // Plays an open device the caller keeps until the next source; `name` tells its format.
    virtual void setSourceDevice(QIODevice* device, const QUrl& name) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;
    [[nodiscard]] virtual Status status() const = 0;
    [[nodiscard]] virtual qint64 durationMs() const = 0;  // 0 while unknown
    [[nodiscard]] virtual qint64 positionMs() const = 0;
};

// The default input, 32-bit float samples.
class Capture {
public:
    virtual ~Capture() = default;
    // Whether there is an input device; takes it as the one to record from.
    [[nodiscard]] virtual bool findInput() = 0;
    [[nodiscard]] virtual bool isPrepared() const = 0;
    virtual void prepare(int sampleRate, int channels) = 0;
    // The device the samples come on; null when the input could not be opened.
    [[nodiscard]] virtual QIODevice* start() = 0;
    virtual void stop() = 0;
    // Releases the input.
    virtual void release() = 0;
};

struct Module {
    std::unique_ptr<Playback> (*makePlayback)(PlaybackEvents* events);
    std::unique_ptr<Capture> (*makeCapture)();
};
using Entry = const Module* (*)();

// The module, loaded at the first call; null when it cannot be loaded (said in the log).
[[nodiscard]] const Module* module();

}  // namespace selvo::ui::multimedia
