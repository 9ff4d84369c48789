#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace selvo::ui {

// The push-messaging service of this installation: its token (sent to the
// server at sign-in) and the deletion of that token (at sign-out and on the
// sign-in screen, so the next sign-in gets a fresh one). Registered in the
// root scope as holder<PushMessaging>().
class PushMessaging : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // None when the service has no token for this installation.
    virtual QCoro::Task<std::optional<QString>> getToken() = 0;
    virtual QCoro::Task<> deleteToken() = 0;
    // How messages that arrive while the application is in front are shown.
    virtual QCoro::Task<> setForegroundPresentationOptions(bool alert, bool badge, bool sound);

    // The service of the scope above `object`, or none.
    [[nodiscard]] static PushMessaging* of(const QObject* object);
};

// The desktop has no push service: no token, and deleting it succeeds doing
// nothing.
class DesktopPushMessaging final : public PushMessaging {
    Q_OBJECT
public:
    using PushMessaging::PushMessaging;
    QCoro::Task<std::optional<QString>> getToken() override;
    QCoro::Task<> deleteToken() override;
};

}  // namespace selvo::ui
