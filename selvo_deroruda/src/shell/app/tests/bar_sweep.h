#pragma once

// The steps of the bar sweep (every_bar_test.cpp): a bar's controls as Tab
// reaches them, each pressed from the keys with the stand-in refusing writes,
// and what it opened judged: it fits, Tab walks it, Escape closes it with the
// focus back on the control, nothing left over the page.

#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>

namespace selvo::ui::testing::bar_sweep {

// While set, the stand-in refuses every write: a press that writes before it
// opens anything changes nothing.
inline std::atomic<bool> refusingWrites{false};

// The stand-in's writes refused while `refusingWrites` is set, as the platform out of service.
inline void refuseWritesWhenAsked()
{
    const auto refuse = [](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
        if (refusingWrites)
            return selvo::testing::Answer::json(503, {{"message", "Service unavailable"}});
        return std::nullopt;
    };
    for (const char* method : {"POST", "PUT", "PATCH", "DELETE"})
        AppFixture::server->route(method, ".*", refuse);
}

// The bar's controls Tab reaches and Space presses (a text field aside), in reading order.
inline QList<QWidget*> barControls(QWidget* bar)
{
    QList<QWidget*> found;
    for (QWidget* control : controlsInReadingOrder(bar))
        if (!isTextField(control) && control->isEnabled() && auditSeen(control))
            found << control;
    return found;
}

// A control by its name and its place among those of that name ("activeFilterChip 1").
inline QString keyOf(QWidget* control, QWidget* bar)
{
    int same = 0;
    for (QWidget* other : barControls(bar)) {
        if (other == control)
            break;
        same += other->objectName() == control->objectName();
    }
    const QString name = control->objectName().isEmpty() ? QStringLiteral("(unnamed)") : control->objectName();
    return same == 0 ? name : QStringLiteral("%1 %2").arg(name).arg(same);
}

inline QWidget* withKey(QWidget* bar, const QString& key)
{
    for (QWidget* control : barControls(bar))
        if (keyOf(control, bar) == key)
            return control;
    return nullptr;
}

// What a press the stand-in refused writes for sent, and what it opened.
struct Pressed {
    Opened opened;
    QStringList writes;
};

// Runs `press` with writes refused, and waits for what it opens.
inline Pressed refusingWritesWhile(const std::function<void()>& press, const BeforePress& before)
{
    const std::size_t sent = AppFixture::server->requests().size();
    refusingWrites = true;
    press();
    Pressed pressed{before.opened(), writesSince(sent)};
    refusingWrites = false;
    return pressed;
}

// Presses `control` from the keys, the focus put on it as Tab puts it.
inline Pressed pressAsTabReaches(QWidget* control)
{
    const BeforePress before = BeforePress::take();
    return refusingWritesWhile([control] {
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
    }, before);
}

// Nothing left over the page once what a press opened closed.
inline QStringList leftOver()
{
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const auto clear = [&] {
        return host->routes().isEmpty() && menuPanelsOpen() == 0 && !QApplication::activePopupWidget() &&
               !QApplication::activeModalWidget() && !animatesIn(AppFixture::window.get());
    };
    if (waitUntil(clear, 3000))
        return {};
    QStringList found;
    for (Route* route : host->routes())
        found << QStringLiteral("%1 is still open over the page").arg(auditPlace(route));
    if (QWidget* popup = QApplication::activePopupWidget())
        found << QStringLiteral("%1 is still open over the page").arg(auditPlace(popup));
    if (menuPanelsOpen() > 0)
        found << QStringLiteral("a menu panel is still open over the page");
    return found.isEmpty() ? QStringList{QStringLiteral("something still moves over the page")} : found;
}

// Tab from the bar's first control walks its shown controls in reading
// order, each once, before it leaves the bar.
inline QStringList barTabWalk(QWidget* bar)
{
    const QList<QWidget*> expected = controlsInReadingOrder(bar);
    if (expected.isEmpty())
        return {};  // a list that tells it found nothing, nothing to press
    QWidget* window = AppFixture::window.get();
    window->activateWindow();
    expected.front()->setFocus(Qt::TabFocusReason);
    QStringList walked{auditPlace(expected.front())};
    for (int i = 1; i <= int(expected.size()); ++i) {
        pressTab(window);
        QWidget* to = QApplication::focusWidget();
        if (!to || !bar->isAncestorOf(to))
            break;
        walked << auditPlace(to);
    }
    QStringList want;
    for (const QWidget* control : expected)
        want << auditPlace(control);
    if (walked == want)
        return {};
    return {QStringLiteral("Tab walks the bar %1, not %2 in reading order")
                .arg(walked.join(QLatin1String(" > ")), want.join(QLatin1String(" > ")))};
}

// What a press opened, judged: it fits and reads in the window's language, Tab
// walks a route that opened, Escape closes it, the focus back on `opener`,
// nothing left over the page.
inline QStringList judgeOpened(const QString& where, const Opened& opened, const QPointer<QWidget>& opener)
{
    LayoutAudit audit;
    audit.judgeOnly(opened.route ? static_cast<QWidget*>(opened.route.data()) : opened.panel.data());
    audit.check(where);
    audit.checkPainted(where);
    if (opened.route)
        auditTabWalk(audit, QStringLiteral("Tab in ") + where);
    if (opened.route && !opened.route->options().escapeDismisses)
        std::printf("  %s keeps Escape, closed by the sweep\n", qPrintable(where));
    auditEscape(audit, where, opened, opener);
    // A route that keeps Escape (a loader) is closed as its work ends.
    if (opened.route)
        closeWhatOpened(0, AppFixture::application->router()->location());
    for (const QString& left : leftOver())
        audit.faults << QStringLiteral("%1: closed, %2").arg(where, left);
    return ownFindings(audit.faults);
}

inline QString entryName(const QMenu* menu, const QAction* action)
{
    if (!action->objectName().isEmpty())
        return action->objectName();
    if (action->menu() && !action->menu()->objectName().isEmpty())
        return action->menu()->objectName();
    return QStringLiteral("#%1").arg(menu->actions().indexOf(const_cast<QAction*>(action)));
}

// The entries of `menu` a click chooses (shown, enabled, laid out), a submenu's as "submenu/entry".
inline QStringList entryPaths(QMenu* menu)
{
    QStringList paths;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || !action->isEnabled() || action->isSeparator() || menu->actionGeometry(action).isEmpty())
            continue;
        if (QMenu* sub = action->menu()) {
            for (const QString& inner : entryPaths(sub))
                if (!inner.contains(QLatin1Char('/')))
                    paths << entryName(menu, action) + QLatin1Char('/') + inner;
        } else {
            paths << entryName(menu, action);
        }
    }
    return paths;
}

// Clicks `action` of the open `menu` on what the pointer is over there: its own widget, if it has one.
inline void clickEntry(QMenu* menu, QAction* action)
{
    const QPoint at = menu->actionGeometry(action).center();
    if (QWidget* under = menu->childAt(at))
        selvo::testing::clickAt(under, under->mapFrom(menu, at));
    else
        selvo::testing::clickAt(menu, at);
}

// The entry at `path` of the open `menu`, its submenu opened with the pointer
// on the way (`menu` becomes that submenu); none when it is not there.
inline QAction* entryAt(QMenu*& menu, const QString& path)
{
    const QStringList steps = path.split(QLatin1Char('/'));
    for (qsizetype step = 0; menu && step < steps.size(); ++step) {
        QAction* found = nullptr;
        for (QAction* action : menu->actions())
            if (action->isVisible() && action->isEnabled() && !action->isSeparator() && entryName(menu, action) == steps[step])
                found = action;
        if (!found || step == steps.size() - 1)
            return found;
        QMenu* sub = found->menu();
        if (!sub)
            return nullptr;
        clickEntry(menu, found);
        if (!waitUntil([sub] { return QApplication::activePopupWidget() == sub; }, 2000))
            return nullptr;
        menu = sub;
    }
    return nullptr;
}

// A press judged: what it sent or where it led (not pressed again), or what it opened.
struct Outcome {
    Pressed pressed;
    QString skip;  // why it is not pressed again, if so
};

inline Outcome outcomeOf(Pressed pressed, const QString& location)
{
    const QString there = AppFixture::application->router()->location();
    QString skip;
    if (there != location)
        skip = QStringLiteral("leads to ") + there;
    else if (!pressed.writes.isEmpty())
        skip = QStringLiteral("sends at once: ") + pressed.writes.join(QLatin1String(", "));
    if (!skip.isEmpty())
        waitUntil([] { return HttpClient::inFlight() == 0; }, 5000);  // the refusal's bar shows, then goes
    return {std::move(pressed), skip};
}

}  // namespace selvo::ui::testing::bar_sweep
