#include "selvo_deroruda/src/kit/widgets/outcome_place.h"

#include "selvo_deroruda/src/kit/core/route.h"

#include <QWidget>

namespace selvo::ui {

OutcomePlace::OutcomePlace(QWidget* widget) : m_widget(widget), m_window(widget ? widget->window() : nullptr) {}

bool OutcomePlace::stands() const
{
    if (!m_widget || m_widget->window() != m_window)
        return false;
    const Route* route = Route::of(m_widget);
    return !route || !route->isCompleted();
}

QWidget* OutcomePlace::get() const
{
    return stands() ? m_widget.data() : m_window.data();
}

void OutcomePlace::showSuccess(const SnackContent& content) const
{
    if (QWidget* place = get())
        showSuccessSnackBar(place, content);
}

void OutcomePlace::showError(const SnackContent& content) const
{
    if (QWidget* place = get())
        showErrorSnackBar(place, content);
}

void OutcomePlace::showInfo(const SnackContent& content) const
{
    if (QWidget* place = get())
        showInfoSnackBar(place, content);
}

void OutcomePlace::showWarning(const SnackContent& content) const
{
    if (QWidget* place = get())
        showWarningSnackBar(place, content);
}

}  // namespace selvo::ui
