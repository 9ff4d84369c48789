#include "selvo_deroruda/src/shell/router/guards.h"

#include "selvo/auth/auth_response.h"
#include "selvo/auth/auth_response_store.h"
#include "selvo/stores/store.h"

namespace selvo::ui {

std::optional<QString> authCodeRedirectForUri(const RouterLocation& uri)
{
    const QString code = uri.queryValueOr(QStringLiteral("auth_code"));
    if (code.isEmpty() || uri.path == QLatin1String("/auth/code"))
        return std::nullopt;
    const QString rest = uri.withoutQuery(QStringLiteral("auth_code")).toString();
    return withQuery(QStringLiteral("/auth/code"), {{QStringLiteral("auth_code"), code}, {QStringLiteral("redirect"), rest}});
}

QString signInLocation(const QString& attempted)
{
    return withQuery(QStringLiteral("/auth"), {{QStringLiteral("form"), QStringLiteral("signin")},
                                               {QStringLiteral("redirect"), attempted}});
}

bool isInAppPath(const QString& location)
{
    return location.startsWith(QLatin1Char('/')) && !location.startsWith(QLatin1String("//"))
        && !location.startsWith(QLatin1String("/\\"));
}

std::optional<QString> signedInGuard(const GuardContext& context, const RouterState& state)
{
    if (context.signedIn())
        return std::nullopt;
    return signInLocation(state.location());
}

std::optional<QString> guestGuard(const GuardContext& context, const RouterState& state)
{
    if (!context.signedIn())
        return std::nullopt;
    const auto redirect = state.query(QStringLiteral("redirect"));
    if (!redirect)
        return QStringLiteral("/");
    // Only in-app paths: a link cannot send a fresh session elsewhere.
    return isInAppPath(*redirect) ? *redirect : QStringLiteral("/stores");
}

std::optional<QString> rootRedirect(const GuardContext& context, const RouterState& state)
{
    if (auto toSignIn = signedInGuard(context, state))
        return toSignIn;
    return QStringLiteral("/stores");
}

std::optional<QString> joinGuard(const GuardContext& context, const RouterState& state)
{
    if (auto toSignIn = signedInGuard(context, state))
        return toSignIn;
    const QString storeId = state.query(QStringLiteral("storeId")).value_or(QString());
    const QString inviteId = state.query(QStringLiteral("inviteId")).value_or(QString());
    if (!storeId.isEmpty() && !inviteId.isEmpty())
        return std::nullopt;
    return QStringLiteral("/stores");
}

std::optional<QString> storeFrameRedirect(const RouterState& state)
{
    if (state.param(QStringLiteral("storeId")).isEmpty())
        return QStringLiteral("/stores");
    return std::nullopt;
}

std::optional<QString> storeAccessGuard(const GuardContext& context, const RouterState& state)
{
    if (auto toSignIn = signedInGuard(context, state))
        return toSignIn;
    return checkStoreAccess(context, state);
}

std::optional<QString> requiredStoreScope(const QString& path, const QString& storeId)
{
    static const std::pair<const char*, const char*> rules[] = {
        {"/products", "products.read"},
        {"/orders", "orders.read"},
        {"/integrations", "store.integrations"},
        {"/settings", "store.settings"},
        {"/productLandingPages", "product_landing_pages.read"},
        {"/shipping", "shipping_prices.read"},
        {"/templates", "store.read"},
        {"/leaderboard", "orders.read"},
        {"/analytics", "store.read"},
    };
    for (const auto& [part, scope] : rules)
        if (path.contains(QLatin1String(part)))
            return QString::fromLatin1(scope);
    const QString home = QStringLiteral("/stores/") + storeId;
    if (path == home || path == home + QLatin1Char('/'))
        return QStringLiteral("store.read");
    return std::nullopt;
}

std::optional<QString> checkStoreAccess(const GuardContext& context, const RouterState& state)
{
    const AuthResponse* session = context.session ? context.session() : nullptr;
    if (!session)
        return std::nullopt;
    const QString storeId = state.param(QStringLiteral("storeId"));
    if (storeId.isEmpty())
        return std::nullopt;
    const Store* store = context.currentStore ? context.currentStore() : nullptr;
    if (!store || QString::fromStdString(store->id) != storeId)
        return std::nullopt;  // checked once the dashboard has made the store current
    if (isOwner(*session, *store))
        return std::nullopt;
    const auto scope = requiredStoreScope(state.uri.path, storeId);
    if (!scope || hasScope(*session, *store, scope->toStdString()))
        return std::nullopt;
    // Without "store.read" the store's own page refuses too: leave the store.
    if (!hasScope(*session, *store, "store.read"))
        return QStringLiteral("/stores");
    return QStringLiteral("/stores/") + storeId;
}

}  // namespace selvo::ui
