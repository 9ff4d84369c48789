#include "selvo_deroruda/src/kit/core/focus_keeper.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"

#include <QStackedLayout>
#include <QStackedWidget>

namespace selvo::ui {

void FocusKeeper::setVisible(QWidget* part, bool visible)
{
    if (part->isHidden() != visible) {
        part->setVisible(visible);  // no change: nothing to keep or give back
        return;
    }
    // The window's own focus: the application's is none while the window is inactive.
    QWidget* window = part->window();
    if (!visible) {
        QWidget* focus = window->focusWidget();
        const bool holds = focus && (focus == part || part->isAncestorOf(focus));
        part->setVisible(false);
        m_held = holds ? focus : nullptr;
        m_movedTo = holds ? window->focusWidget() : nullptr;
        return;
    }
    part->setVisible(true);
    const QPointer<QWidget> held = m_held;
    m_held.clear();
    if (held && held->isVisible() && held->isEnabled() && window->focusWidget() == m_movedTo.data())
        held->setFocus(Qt::OtherFocusReason);
    m_movedTo.clear();
}

void showStackPage(QStackedLayout* stack, QWidget* page)
{
    QWidget* shown = stack->currentWidget();
    if (!page || shown == page)
        return;
    handFocusOnFromInside(shown);
    stack->setCurrentWidget(page);
}

void showStackPage(QStackedWidget* stack, QWidget* page)
{
    showStackPage(static_cast<QStackedLayout*>(stack->layout()), page);
}

}  // namespace selvo::ui
