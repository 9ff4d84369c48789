#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class QWidget;

#include <any>
#include <functional>

namespace selvo::ui {

// How screens move between locations: the app's router implements it and
// registers itself in the root scope as holder<Navigation>(). Screens take it
// with Navigation::of(this); tests put a recording fake in its place.
class Navigation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Replaces the current location (no back entry). `extra` travels beside
    // the location and is not part of it.
    virtual void go(const QString& location, std::any extra = {}) = 0;
    // Opens a location above the current one; pop() comes back.
    virtual void push(const QString& location, std::any extra = {}) = 0;
    virtual void pop() = 0;
    [[nodiscard]] virtual bool canPop() const = 0;
    // Runs the guards of the current location again.
    virtual void refresh() = 0;
    // The location shown (path and query).
    [[nodiscard]] virtual QString location() const = 0;
    // The page shown for it (the innermost screen, not a frame around it), if any.
    [[nodiscard]] virtual QWidget* currentPage() const { return nullptr; }

    // Asked before the page holding its owner is left: whether to go on to
    // `target` (empty when the page goes with no location after it: the window
    // closing, the session ending).
    using LeaveCheck = std::function<QCoro::Task<bool>(QString target)>;
    // When a check is asked: on every way out of its page (a push over it
    // too), or only when its page goes (a page kept under a push stays).
    enum class LeaveAsk { onEveryWayOut, whenDropped };
    // While the page holding `owner` is shown, every way out of it waits for
    // `check`. The check goes with `owner`; an empty one removes it.
    virtual void setLeaveCheck(QWidget* owner, LeaveCheck check, LeaveAsk ask = LeaveAsk::onEveryWayOut)
    {
        (void)owner;
        (void)check;
        (void)ask;
    }
    // Whether the page shown may go with no location after it: asks its leave
    // check, true when it has none.
    virtual QCoro::Task<bool> mayLeavePage() { co_return true; }

    [[nodiscard]] static Navigation* of(const QObject* object);

signals:
    void locationChanged(const QString& location);
};

}  // namespace selvo::ui
