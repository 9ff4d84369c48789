#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace selvo::ui {

// Calls `onChange` when `widget` is shown and whenever its window is resized,
// following the widget into another window when it is shown there. Owned by
// the widget; views that lay out by window width use it.
class WindowResizeWatch final : public QObject {
public:
    WindowResizeWatch(QWidget* widget, std::function<void()> onChange);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_onChange;
};

}  // namespace selvo::ui
