#pragma once

#include <QCoroTask>
#include <QObject>
#include <QHash>
#include <QString>

#include <optional>

namespace selvo::ui {

// A push message as the routing reads it: its id (for log lines) and its data.
struct PushMessage final {
    QString messageId;
    QHash<QString, QString> data;
};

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
    // Starts the service with the client options of this build; throws when it cannot.
    virtual QCoro::Task<> initialize();
    // Asks to show notifications (alert, badge, sound); the answer is not used.
    virtual QCoro::Task<> requestPermission();
    // The message whose notification launched the application, once.
    virtual QCoro::Task<std::optional<PushMessage>> takeInitialMessage();

    // The service of the scope above `object`, or none.
    [[nodiscard]] static PushMessaging* of(const QObject* object);

signals:
    // A notification the merchant opened while the application ran.
    void messageOpened(const PushMessage& message);
    // A message that arrived while the application was in front.
    void foregroundMessage(const PushMessage& message);
};

// The desktop has no push service: no token, and deleting it succeeds doing
// nothing.
// Tests feed it messages: the launching one, opened ones and foreground ones.
class DesktopPushMessaging final : public PushMessaging {
    Q_OBJECT
public:
    using PushMessaging::PushMessaging;
    QCoro::Task<std::optional<QString>> getToken() override;
    QCoro::Task<> deleteToken() override;
    QCoro::Task<std::optional<PushMessage>> takeInitialMessage() override;

    void setInitialMessage(std::optional<PushMessage> message) { m_initial = std::move(message); }
    void deliverOpened(const PushMessage& message) { emit messageOpened(message); }
    void deliverForeground(const PushMessage& message) { emit foregroundMessage(message); }

private:
    std::optional<PushMessage> m_initial;
};

}  // namespace selvo::ui
