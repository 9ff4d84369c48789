#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <optional>

class QLabel;

namespace selvo::ui {

struct AppNotification {
    QString message;
    milliseconds duration{4000};
};

// The app-level message feed; one per root scope (one per process). Nothing
// in the system posts yet; post() exists for the screens that will.
class AppNotificationManager final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void post(const AppNotification& notification) { emit notification_(notification); }
signals:
    void notification_(const AppNotification& notification);
};

// The app-level dialog feed: the overlay keeps the latest item but draws none.
class AppDialogManager final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void post(const QVariant& dialog) { emit dialog_(dialog); }
signals:
    void dialog_(const QVariant& dialog);
};

// Shows the current notification in a bar at the bottom of the window until
// its time runs out, its close button is pressed or a newer one replaces it.
class AppNotificationOverlay final : public OverlayEntry {
    Q_OBJECT
public:
    explicit AppNotificationOverlay(AppNotificationManager* manager);
    [[nodiscard]] std::optional<AppNotification> current() const { return m_current; }
    void layoutIn(const QRect& windowRect) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void show(const AppNotification& notification);
    void clear();

    std::optional<AppNotification> m_current;
    std::unique_ptr<ClockTimer> m_timer;
    QLabel* m_label;
    QRect m_windowRect;
};

class AppDialogOverlay final : public QObject {
    Q_OBJECT
public:
    AppDialogOverlay(AppDialogManager* manager, QObject* parent);
    [[nodiscard]] QVariant current() const { return m_current; }

private:
    QVariant m_current;
};

// Mounts both app-level overlays on the root view of `scope`.
void mountAppOverlays(class RootScope* scope);

}  // namespace selvo::ui
