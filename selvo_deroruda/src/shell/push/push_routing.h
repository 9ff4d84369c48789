#pragma once

#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace selvo::ui {

class PushMessaging;
class RootScope;

// The in-app location of a link of the merchant web app on `webAppHost`;
// none for any other host. Invitation paths open "/join".
[[nodiscard]] std::optional<QString> webAppLinkLocation(const QUrl& link, const QString& webAppHost);
// The same for a pushed text: only http and https links of the web-app host.
[[nodiscard]] std::optional<QString> selvoWebActionToRoute(const QString& text, const QString& webAppHost);
[[nodiscard]] bool isSelvoWebHost(const QUrl& url, const QString& webAppHost);
// tel, mailto, sms and geo links, and web links of other hosts.
[[nodiscard]] bool notificationActionIsExternal(const QString& text, const QString& webAppHost);

// Routes the push messages of the scope's push service: opened ones lead to
// an in-app location or outside (allowed schemes only); foreground ones show
// nothing. Navigation and the URL launcher are looked up in the scope when a
// message is handled.
class FirebaseNotifications final : public QObject {
    Q_OBJECT
public:
    FirebaseNotifications(RootScope* scope, QString webAppHost, QObject* parent = nullptr);

    // Permission, token, handlers, in this order. The launching message waits
    // until the scope has a navigator (routePending()).
    QCoro::Task<> init();
    void handleMessage(const PushMessage& message, bool opened);
    // Handles the launching message once the router exists.
    void routePending();

private:
    QPointer<RootScope> m_scope;
    QString m_webAppHost;
    std::optional<PushMessage> m_pending;
};

// Starts the push service and its routing; never throws (a failure is one
// log line and start-up goes on).
QCoro::Task<FirebaseNotifications*> initFirebaseServices(RootScope* scope, QString webAppHost);

}  // namespace selvo::ui
