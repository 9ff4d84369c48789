#pragma once

#include <QObject>
#include <QString>

class QWidget;

#include <any>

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

    [[nodiscard]] static Navigation* of(const QObject* object);

signals:
    void locationChanged(const QString& location);
};

}  // namespace selvo::ui
