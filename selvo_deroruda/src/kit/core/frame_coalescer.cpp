#include "selvo_deroruda/src/kit/core/frame_coalescer.h"

#include <algorithm>

namespace selvo::ui {

FrameCoalescer::FrameCoalescer(std::function<void()> step, QObject* parent) : QObject(parent), m_step(std::move(step))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_sinceRun.start();
        m_step();
    });
}

void FrameCoalescer::request()
{
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceRun.isValid() ? m_sinceRun.elapsed() : kFrameMs;
    if (since >= kFrameMs) {
        m_sinceRun.start();
        m_step();
        return;
    }
    m_timer.start(int(std::max<qint64>(1, kFrameMs - since)));
}

void FrameCoalescer::ran()
{
    m_timer.stop();
    m_sinceRun.start();
}

}  // namespace selvo::ui
