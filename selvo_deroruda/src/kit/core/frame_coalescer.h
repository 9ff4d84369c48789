#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace selvo::ui {

// Runs a rendering step at most once per frame: the first request after a quiet
// frame runs at once, later ones within the same frame fold into one run at its
// end. A burst of realtime events then costs one rebuild per frame, not one per
// event, while a single change still shows without delay.
class FrameCoalescer final : public QObject {
public:
    static constexpr int kFrameMs = 16;

    FrameCoalescer(std::function<void()> step, QObject* parent);

    // Runs the step now or at the end of the current frame.
    void request();
    // The step ran by other means: a pending run is dropped and a frame starts.
    void ran();
    [[nodiscard]] bool pending() const { return m_timer.isActive(); }

private:
    std::function<void()> m_step;
    QTimer m_timer;
    QElapsedTimer m_sinceRun;
};

}  // namespace selvo::ui
