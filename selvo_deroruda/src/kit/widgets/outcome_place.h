#pragma once

#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace selvo::ui {

// Where the outcome of work that may outlive its dialog, panel or screen is
// told: the widget while it stands (alive, in the window it was taken in, its
// route not closing), else that window, else nowhere. Taken before the
// work's first co_await, so Escape, the barrier or the page going meanwhile
// never leave the merchant without its end.
class OutcomePlace final {
public:
    OutcomePlace() = default;
    explicit OutcomePlace(QWidget* widget);

    // Whether the widget still stands: its own place (an alert card, its
    // fields) can show the outcome then.
    [[nodiscard]] bool stands() const;
    // The widget while it stands, else its window; none when both went.
    [[nodiscard]] QWidget* get() const;

    // The success, error, info or warning snack bar there; nothing when both went.
    void showSuccess(const SnackContent& content) const;
    void showError(const SnackContent& content) const;
    void showInfo(const SnackContent& content) const;
    void showWarning(const SnackContent& content) const;

private:
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_window;
};

}  // namespace selvo::ui
