#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace selvo::ui {

class DoubleClickThroughGuard;
class OverlayHost;
class Route;

// One entry of an overlay: a child of the window drawn above its content.
// It covers what it lays itself out to cover (a snack bar only its bar, a
// modal route the whole window), so input elsewhere reaches the content.
class OverlayEntry : public QWidget {
    Q_OBJECT
public:
    explicit OverlayEntry(QWidget* parent = nullptr);

    [[nodiscard]] OverlayHost* host() const { return m_host; }
    // Lays the entry out for the window's rectangle; the default covers it all.
    virtual void layoutIn(const QRect& windowRect);

private:
    friend class OverlayHost;
    QPointer<OverlayHost> m_host;
};

// The overlay layer of one top-level window: entries in insertion order above
// the window's content, kept on top and laid out again when the window resizes.
class OverlayHost final : public QObject {
    Q_OBJECT
public:
    // The host of the window of `widget` (created on first use): the nearest.
    static OverlayHost* of(QWidget* widget);
    // The host of the root view of `widget`'s root scope, else of(widget).
    static OverlayHost* rootOf(QWidget* widget);

    [[nodiscard]] QWidget* window() const { return m_window; }

    // Takes the entry, puts it on top (or just above `below` when given) and shows it.
    // A route is tied to the page of the widget that asked for the host last
    // (`of`, `rootOf`), else of its opener, and closes when the router leaves it.
    void insert(OverlayEntry* entry);
    // Detaches and deletes the entry (later, so a caller inside it may return).
    void remove(OverlayEntry* entry);

    [[nodiscard]] QList<OverlayEntry*> entries() const;
    [[nodiscard]] QList<Route*> routes() const;
    [[nodiscard]] Route* topRoute() const;

signals:
    void entriesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayHost(QWidget* window);
    void restack();
    void relayout();

    QWidget* m_window;
    QList<QPointer<OverlayEntry>> m_entries;
    bool m_restackQueued = false;
    DoubleClickThroughGuard* m_clickGuard = nullptr;
};

// Runs `run` once no route is open in `host` (at once when none is): what the
// user did not ask for (an update offer, a promotion) waits until the dialog
// or panel they are in has closed, so it never takes their keys. Dropped when
// `context` or the host goes first.
void whenNoRouteOpen(OverlayHost* host, QObject* context, std::function<void()> run);

// Whether `widget` already sits in its real window (not in a route or entry
// that has not been inserted yet); views that lay out by window size wait for it.
[[nodiscard]] bool isPlacedInWindow(const QWidget* widget);

}  // namespace selvo::ui
