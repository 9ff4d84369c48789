#include "selvo_deroruda/src/kit/core/window_resize_watch.h"

#include <QEvent>

namespace selvo::ui {

WindowResizeWatch::WindowResizeWatch(QWidget* widget, std::function<void()> onChange)
    : QObject(widget)
    , m_widget(widget)
    , m_onChange(std::move(onChange))
{
    widget->installEventFilter(this);
}

bool WindowResizeWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Show) {
        if (m_window != m_widget->window()) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = m_widget->window();
            if (m_window != m_widget)
                m_window->installEventFilter(this);
        }
        m_onChange();
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        m_onChange();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace selvo::ui
