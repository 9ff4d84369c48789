#pragma once

// Where the focus stands after a step of a test: on a shown, enabled control
// of the active window, inside the dialog or panel on top, else on the page
// shown (the shell around it only where the user or the code put it, never
// where Qt passed it on by itself), never in a closed dialog. Shared by the
// kit's tests, the route sweeps and the journeys.

#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "testing/run_task.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>

namespace selvo::ui::testing {

class FocusPlaceCheck final : public QObject {
public:
    FocusPlaceCheck() { qApp->installEventFilter(this); }

    // What is wrong with where the focus stands; empty when it stands well
    // (or nothing has it).
    [[nodiscard]] std::string fault() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->isWindow())
            return {};
        const std::string name = "\"" + focus->objectName().toStdString() + "\" (" + focus->metaObject()->className() + ")";
        if (!focus->isVisible())
            return "the focus is on a hidden control " + name;
        if (!focus->isEnabled())
            return "the focus is on a disabled control " + name;
        // A pop-up (a menu, a drop-down's list) holds the application's focus while open.
        if (const QWidget* active = QApplication::activeWindow();
            active && focus->window() != active && focus->window() != QApplication::activePopupWidget())
            return "the focus is on " + name + ", outside the active window";
        const Route* in = Route::of(focus);
        const OverlayHost* host = OverlayHost::of(focus->window());
        if (const Route* top = host ? host->topRoute() : nullptr; top && in != top)
            return "the focus is on " + name + ", outside the dialog or panel on top";
        if (in && in->isCompleted())
            return "the focus is on " + name + ", in a closed dialog or panel";
        if (in || focus != m_passedOn)
            return {};
        const Navigation* navigation = Navigation::of(focus->window());
        const QWidget* page = navigation ? navigation->currentPage() : nullptr;
        if (page && page != focus && !page->isAncestorOf(focus))
            return "the focus is on " + name + " outside the page, passed on there by Qt";
        // Inside the page Qt's choice stands only where the hand-over would have put it.
        if (focus != firstFieldOfScreen(focus->window()))
            return "the focus is on " + name + ", the next control in the chain, passed on there by Qt";
        return {};
    }

    // The fault still there once a hand-over on its way had a moment to land.
    [[nodiscard]] std::string settledFault(int ms = 1000) const
    {
        std::string found = fault();
        if (found.empty() || selvo::testing::waitUntil([&] { return (found = fault()).empty(); }, ms))
            return {};
        return found;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
                m_tabbing = event->type() == QEvent::KeyPress;
        } else if (event->type() == QEvent::FocusOut && watched->isWidgetType()) {
            // Qt moves the focus off a control that hides or is disabled to
            // the next in the chain, as a Tab would.
            const auto* widget = static_cast<QWidget*>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            m_qtPassing = !m_tabbing && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
                          (!widget->isVisible() || !widget->isEnabled());
        } else if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                const bool passedOn =
                    std::exchange(m_qtPassing, false) && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
                m_passedOn = passedOn ? static_cast<QWidget*>(watched) : nullptr;
            }
        }
        return false;
    }

private:
    QPointer<QWidget> m_passedOn;  // the last focus, when Qt passed it on by itself
    bool m_tabbing = false;
    bool m_qtPassing = false;  // the control losing the focus now hid or was disabled
};

}  // namespace selvo::ui::testing
