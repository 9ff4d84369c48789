#include "selvo_deroruda/src/kit/core/overlay_host.h"

#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"

#include <QApplication>
#include <QChildEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace selvo::ui {

namespace {
constexpr const char* kHostProperty = "selvo_overlay_host";

// The widget that last asked for a host: the context of the entry inserted next.
QPointer<QWidget>& lastAsker()
{
    static QPointer<QWidget> asker;
    return asker;
}
}  // namespace

// A route that closes on the first click of a double click leaves the second
// to whatever lay under the pressed button (a Save above the page's "+"): the
// second press of that double click, and its release, reach nothing.
class DoubleClickThroughGuard final : public QObject {
public:
    explicit DoubleClickThroughGuard(QWidget* window) : QObject(window), m_window(window)
    {
        m_clock.start();
        qApp->installEventFilter(this);
    }

    void routeClosed()
    {
        // Only a close that a press just before led to: a double click started
        // after a close by key reaches its target.
        m_closedAfterPress = m_lastPress >= 0 && m_clock.elapsed() - m_lastPress <= QApplication::doubleClickInterval();
        m_closedAt = m_clock.elapsed();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (inWindow(watched)) {
                // A new click: a double click after it is its own.
                m_lastPress = m_clock.elapsed();
                m_closedAfterPress = false;
                m_eatRelease = false;
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (inWindow(watched) && m_closedAfterPress &&
                m_clock.elapsed() - m_closedAt <= QApplication::doubleClickInterval()) {
                m_closedAfterPress = false;
                m_eatRelease = true;
                return true;
            }
            m_lastPress = m_clock.elapsed();
            break;
        case QEvent::MouseButtonRelease:
            if (m_eatRelease && inWindow(watched)) {
                m_eatRelease = false;
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    [[nodiscard]] bool inWindow(QObject* watched) const
    {
        return watched->isWidgetType() && m_window && static_cast<QWidget*>(watched)->window() == m_window;
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_clock;
    qint64 m_lastPress = -1;
    qint64 m_closedAt = -1;
    bool m_closedAfterPress = false;
    bool m_eatRelease = false;
};

bool isPlacedInWindow(const QWidget* widget)
{
    return !qobject_cast<const OverlayEntry*>(widget->window());
}

OverlayEntry::OverlayEntry(QWidget* parent) : QWidget(parent) {}

void OverlayEntry::layoutIn(const QRect& windowRect)
{
    setGeometry(windowRect);
}

OverlayHost::OverlayHost(QWidget* window) : QObject(window), m_window(window)
{
    window->setProperty(kHostProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    window->installEventFilter(this);
}

OverlayHost* OverlayHost::of(QWidget* widget)
{
    if (!widget)
        return nullptr;
    lastAsker() = widget;
    QWidget* window = widget->window();
    if (auto* existing = qobject_cast<OverlayHost*>(window->property(kHostProperty).value<QObject*>()))
        return existing;
    return new OverlayHost(window);
}

OverlayHost* OverlayHost::rootOf(QWidget* widget)
{
    OverlayHost* host = nullptr;
    if (RootScope* scope = RootScope::of(widget); scope && scope->rootView())
        host = of(scope->rootView());
    else
        host = of(widget);
    lastAsker() = widget;
    return host;
}

void OverlayHost::insert(OverlayEntry* entry)
{
    // Taken before the entry shows: its content asks for the host as it is
    // polished, and a focus change or an entry inserted meanwhile asks too.
    const QPointer<QWidget> asker = std::exchange(lastAsker(), nullptr);
    entry->m_host = this;
    entry->setParent(m_window);
    m_entries.append(entry);
    entry->layoutIn(m_window->rect());
    entry->show();
    restack();
    if (auto* route = qobject_cast<Route*>(entry)) {
        bindToPage(route, asker);
        if (!m_clickGuard)
            m_clickGuard = new DoubleClickThroughGuard(m_window);
        route->onCompleted([guard = QPointer<DoubleClickThroughGuard>(m_clickGuard)](bool) {
            if (guard)
                guard->routeClosed();
        });
    }
    emit entriesChanged();
}

void OverlayHost::remove(OverlayEntry* entry)
{
    if (!entry)
        return;
    const bool had = m_entries.removeAll(entry) > 0;
    entry->hide();
    entry->deleteLater();
    if (had)
        emit entriesChanged();
}

QList<OverlayEntry*> OverlayHost::entries() const
{
    QList<OverlayEntry*> out;
    for (const auto& e : m_entries)
        if (e)
            out.append(e);
    return out;
}

QList<Route*> OverlayHost::routes() const
{
    QList<Route*> out;
    for (const auto& e : m_entries)
        if (auto* r = qobject_cast<Route*>(e.data()); r && !r->isCompleted())
            out.append(r);
    return out;
}

Route* OverlayHost::topRoute() const
{
    const auto all = routes();
    return all.isEmpty() ? nullptr : all.last();
}

void whenNoRouteOpen(OverlayHost* host, QObject* context, std::function<void()> run)
{
    if (!host || !context)
        return;
    if (!host->topRoute()) {
        run();
        return;
    }
    auto* watch = new QObject(context);
    QObject::connect(host, &QObject::destroyed, watch, [watch] { watch->deleteLater(); });
    QObject::connect(host, &OverlayHost::entriesChanged, watch, [host, watch, run = std::move(run)] {
        if (host->topRoute())
            return;
        QObject::disconnect(host, nullptr, watch, nullptr);
        watch->deleteLater();
        run();
    });
}

void OverlayHost::restack()
{
    for (const auto& e : m_entries)
        if (e)
            e->raise();
}

void OverlayHost::relayout()
{
    for (const auto& e : m_entries)
        if (e)
            e->layoutIn(m_window->rect());
}

bool OverlayHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            relayout();
            break;
        case QEvent::ChildAdded:
            // Content added later must not cover the overlay.
            if (!m_restackQueued) {
                m_restackQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_restackQueued = false;
                    restack();
                });
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace selvo::ui
