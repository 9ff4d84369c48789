#include "selvo_deroruda/src/shell/push/push_routing.h"

#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/push_messaging.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/router/location.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrlQuery>

namespace selvo::ui {

Q_LOGGING_CATEGORY(lcPushRouting, "selvo.push")

namespace {

QUrl pushedUrl(const QString& text) { return QUrl(text.trimmed(), QUrl::StrictMode); }

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace

std::optional<QString> webAppLinkLocation(const QUrl& link, const QString& webAppHost)
{
    if (!link.isValid() || webAppHost.isEmpty() || link.host().compare(webAppHost, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Matched as sent, so an id holding an encoded "/" stays one part; each part decoded after.
    const QString sentPath = link.path(QUrl::FullyEncoded);
    static const QRegularExpression invite(QStringLiteral("^/stores/([^/]+)/invites/([^/]+)$"));
    static const QRegularExpression storeInvite(QStringLiteral("^/store-invites/([^/]+)/([^/]+)$"));
    for (const QRegularExpression* pattern : {&invite, &storeInvite}) {
        const auto match = pattern->match(sentPath);
        if (!match.hasMatch())
            continue;
        const auto part = [&match](int n) { return QUrl::fromPercentEncoding(match.captured(n).toUtf8()); };
        QueryPairs query{{QStringLiteral("storeId"), part(1)}, {QStringLiteral("inviteId"), part(2)}};
        const QUrlQuery linkQuery(link);
        if (linkQuery.hasQueryItem(QStringLiteral("token")))
            query.append({QStringLiteral("token"), linkQuery.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded)});
        return withQuery(QStringLiteral("/join"), query);
    }
    // As sent: the router decodes it once, so an encoded "?", "#" or "%" stays the path's.
    QString location = sentPath.isEmpty() ? QStringLiteral("/") : sentPath;
    const QString query = link.query(QUrl::FullyEncoded);
    if (!query.isEmpty())
        location += QLatin1Char('?') + query;
    return location;
}

bool isSelvoWebHost(const QUrl& url, const QString& webAppHost)
{
    return !webAppHost.isEmpty() && url.host().compare(webAppHost, Qt::CaseInsensitive) == 0;
}

std::optional<QString> selvoWebActionToRoute(const QString& text, const QString& webAppHost)
{
    const QUrl url = pushedUrl(text);
    if (!url.isValid() || !isWebScheme(url) || !isSelvoWebHost(url, webAppHost))
        return std::nullopt;
    return webAppLinkLocation(url, webAppHost);
}

bool notificationActionIsExternal(const QString& text, const QString& webAppHost)
{
    const QUrl url = pushedUrl(text);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto") || scheme == QLatin1String("sms")
        || scheme == QLatin1String("geo"))
        return true;
    return isWebScheme(url) && !isSelvoWebHost(url, webAppHost);
}

FirebaseNotifications::FirebaseNotifications(RootScope* scope, QString webAppHost, QObject* parent)
    : QObject(parent), m_scope(scope), m_webAppHost(std::move(webAppHost))
{
}

QCoro::Task<> FirebaseNotifications::init()
{
    QPointer<FirebaseNotifications> guard(this);
    PushMessaging* push = m_scope ? m_scope->holder<PushMessaging>() : nullptr;
    if (!push)
        co_return;
    co_await push->requestPermission();
    if (!guard)
        co_return;
    (void)co_await push->getToken();  // never logged
    if (!guard)
        co_return;
    std::optional<PushMessage> launching = co_await push->takeInitialMessage();
    if (!guard)
        co_return;
    m_pending = std::move(launching);
    routePending();
    connect(push, &PushMessaging::messageOpened, this, [this](const PushMessage& m) { handleMessage(m, true); });
    connect(push, &PushMessaging::foregroundMessage, this, [this](const PushMessage& m) { handleMessage(m, false); });
}

void FirebaseNotifications::routePending()
{
    if (m_pending && m_scope && m_scope->holder<Navigation>())
        handleMessage(*std::exchange(m_pending, std::nullopt), true);
}

void FirebaseNotifications::handleMessage(const PushMessage& message, bool opened)
{
    qCInfo(lcPushRouting).noquote() << "Handling message: " + message.messageId;
    if (!opened || !m_scope)
        return;
    Navigation* navigation = m_scope->holder<Navigation>();
    UrlLauncher* launcher = m_scope->holder<UrlLauncher>();
    const QString type = message.data.value(QStringLiteral("type"));
    if (type == QLatin1String("url") && message.data.contains(QStringLiteral("data"))) {
        const QString data = message.data.value(QStringLiteral("data"));
        if (const auto location = selvoWebActionToRoute(data, m_webAppHost)) {
            if (navigation)
                navigation->go(*location);
        } else if (!openOutside(launcher, pushedUrl(data))) {
            qCWarning(lcPushRouting) << "Error launching URL: not opened";
        }
        return;
    }
    if (!message.data.contains(QStringLiteral("action")))
        return;
    const QString action = message.data.value(QStringLiteral("action"));
    if (const auto location = selvoWebActionToRoute(action, m_webAppHost)) {
        if (navigation)
            navigation->go(*location);
    } else if (notificationActionIsExternal(action, m_webAppHost)) {
        if (!openOutside(launcher, pushedUrl(action)))
            qCWarning(lcPushRouting) << "Error launching notification action URL: not opened";
    } else if (action.startsWith(QLatin1Char('/'))) {
        if (navigation)
            navigation->go(action);
    } else {
        // Any other scheme (file:, javascript:, custom ones) neither opens nor navigates.
        qCWarning(lcPushRouting) << "push action ignored: not an in-app location or an allowed link";
    }
}

QCoro::Task<FirebaseNotifications*> initFirebaseServices(RootScope* scope, QString webAppHost)
{
    // A child of the scope: it goes with the scope while the push service starts.
    QPointer<FirebaseNotifications> notifications = new FirebaseNotifications(scope, std::move(webAppHost), scope);
    try {
        PushMessaging* push = scope->holder<PushMessaging>();
        if (!push)
            throw std::runtime_error("no push service");
        co_await push->initialize();
        if (notifications)
            co_await notifications->init();
    } catch (const std::exception& error) {
        qCWarning(lcPushRouting).noquote() << "Error initializing Firebase services: " + QString::fromUtf8(error.what());
    }
    FirebaseNotifications* started = notifications.data();
    co_return started;
}

}  // namespace selvo::ui
