#include "selvo_deroruda/src/shell/router/guards.h"

#include "selvo/auth/auth_response.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/store.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

AuthResponse signedIn(const std::string& id)
{
    return {parseModel<User>(R"({"id":")" + id + R"(","email":"a@b.c","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z"})"),
            parseModel<AuthToken>(R"({"type":"bearer","abilities":[]})")};
}

Store store(const std::string& id, const std::string& scopesOfM1)
{
    return parseModel<Store>(R"({"id":")" + id
                             + R"(","createdAt":"2024-01-02T03:04:05Z","updatedAt":"2024-01-02T03:04:05Z","slug":"shop","name":"Shop","userId":"owner","members":{"m1":{"userId":"m1","name":"M","role":"editor","createdAt":"2024-01-01T00:00:00Z","scopes":)"
                             + scopesOfM1 + "}}}");
}

RouterState stateAt(const QString& location, QHash<QString, QString> params = {})
{
    return RouterState{RouterLocation::parse(location), std::move(params), {}, {}};
}

QString text(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("<none>");
}

TEST(LocationTest, ParsesAndEncodes)
{
    const auto uri = RouterLocation::parse(QStringLiteral("/auth?form=signin&redirect=%2Fstores%2Fs1%3Fa%3D1%26b%3D2"));
    EXPECT_EQ(uri.path, "/auth");
    EXPECT_EQ(uri.queryValueOr("redirect"), "/stores/s1?a=1&b=2");
    EXPECT_EQ(uri.toString(), "/auth?form=signin&redirect=%2Fstores%2Fs1%3Fa%3D1%26b%3D2");
    EXPECT_EQ(RouterLocation::parse(QStringLiteral("https://app.example/stores/s1?x=a+b")).toString(), "/stores/s1?x=a%20b");
    EXPECT_EQ(RouterLocation::parse(QString()).path, "/");
    EXPECT_EQ(redactedLocation(QStringLiteral("/a?auth_code=abc&x=1")), "/a?auth_code=***&x=1");
    EXPECT_EQ(redactedLocation(QStringLiteral("/auth?redirect=%2Fs%3Fauth_code%3Dabc%26t%3D2")), "/auth?redirect=%2Fs%3Fauth_code%3D***%26t%3D2");
}

TEST(GuardsTest, AuthCodeRedirect)
{
    struct Case {
        const char* location;
        const char* expected;
    } cases[] = {
        {"/stores?auth_code=abc&tab=2", "/auth/code?auth_code=abc&redirect=%2Fstores%3Ftab%3D2"},
        {"/?auth_code=x", "/auth/code?auth_code=x&redirect=%2F"},
        {"/auth/code?auth_code=abc", "<none>"},
        {"/stores?auth_code=", "<none>"},
        {"/stores", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(authCodeRedirectForUri(RouterLocation::parse(QString::fromUtf8(c.location)))), c.expected) << c.location;
}

TEST(GuardsTest, SignedInGuestRootAndJoin)
{
    const AuthResponse user = signedIn("u1");
    GuardContext out{[] { return static_cast<const AuthResponse*>(nullptr); }, {}};
    GuardContext in{[&user] { return &user; }, {}};
    EXPECT_EQ(text(rootRedirect(out, stateAt("/"))), "/auth?form=signin&redirect=%2F");
    EXPECT_EQ(text(rootRedirect(in, stateAt("/"))), "/stores");
    EXPECT_EQ(text(signedInGuard(out, stateAt("/stores/s1/orders"))), "/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders");
    EXPECT_EQ(text(signedInGuard(in, stateAt("/stores/s1/orders"))), "<none>");

    struct Case {
        const char* location;
        const char* expected;
    } guest[] = {
        {"/auth?form=signin&redirect=%2Fstores%2Fs1", "/stores/s1"},
        {"/auth?form=signin", "/"},
        // Only in-app paths are followed.
        {"/auth?redirect=https%3A%2F%2Fevil.example%2F", "/stores"},
        {"/auth?redirect=%2F%2Fevil.example", "/stores"},
        {"/auth?redirect=stores", "/stores"},
    };
    for (const auto& c : guest)
        EXPECT_EQ(text(guestGuard(in, stateAt(QString::fromUtf8(c.location)))), c.expected) << c.location;
    EXPECT_EQ(text(guestGuard(out, stateAt("/auth?redirect=%2Fx"))), "<none>");

    EXPECT_EQ(text(joinGuard(in, stateAt("/join?storeId=s1"))), "/stores");
    EXPECT_EQ(text(joinGuard(in, stateAt("/join?storeId=s1&inviteId="))), "/stores");
    EXPECT_EQ(text(joinGuard(in, stateAt("/join?storeId=s1&inviteId=i1"))), "<none>");
    EXPECT_EQ(text(joinGuard(out, stateAt("/join?storeId=s1"))), "/auth?form=signin&redirect=%2Fjoin%3FstoreId%3Ds1");
    EXPECT_EQ(text(storeFrameRedirect(stateAt("/stores"))), "/stores");
}

TEST(GuardsTest, RequiredScopeByPath)
{
    struct Case {
        const char* path;
        const char* scope;
    } cases[] = {
        {"/stores/s1/settings/shipping", "store.settings"},
        {"/stores/s1/shipping_rates", "shipping_prices.read"},
        {"/stores/s1/shipping-prices/new", "shipping_prices.read"},
        {"/stores/s1/products/p1", "products.read"},
        {"/stores/s1/orders/create", "orders.read"},
        {"/stores/s1/productLandingPages", "product_landing_pages.read"},
        {"/stores/s1/templates", "store.read"},
        {"/stores/s1/leaderboard", "orders.read"},
        {"/stores/s1", "store.read"},
        {"/stores/s1/", "store.read"},
        {"/stores/s1/template", "<none>"},
        {"/stores/s1/pos", "<none>"},
        {"/stores/s1/media", "<none>"},
        {"/stores/s1/import/youcan", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(requiredStoreScope(QString::fromUtf8(c.path), QStringLiteral("s1"))), c.scope) << c.path;
}

TEST(GuardsTest, StoreAccessCheck)
{
    const Store ordersOnly = store("s1", R"(["products","store.read"])");
    const Store readOnly = store("s1", R"(["orders"])");
    struct Case {
        const char* user;
        const Store* current;
        const char* path;
        const char* expected;
    } cases[] = {
        {"owner", &ordersOnly, "/stores/s1/orders", "<none>"},
        {"m1", &ordersOnly, "/stores/s1/orders", "/stores/s1"},
        {"m1", &ordersOnly, "/stores/s1/products", "<none>"},
        {"m1", &ordersOnly, "/stores/s1/template", "<none>"},
        // A member without "store.read" is refused the store itself: back to the list.
        {"m1", &readOnly, "/stores/s1/settings", "/stores"},
        {"m1", &readOnly, "/stores/s1", "/stores"},
        {"m1", &readOnly, "/stores/s1/orders", "<none>"},
        // Another store is current: nothing to check yet.
        {"m1", &ordersOnly, "/stores/s2/orders", "<none>"},
        {"m1", nullptr, "/stores/s1/orders", "<none>"},
    };
    for (const auto& c : cases) {
        const AuthResponse user = signedIn(c.user);
        const Store* current = c.current;
        GuardContext context{[&user] { return &user; }, [current] { return current; }};
        const QString path = QString::fromUtf8(c.path);
        const QString storeId = path.section(QLatin1Char('/'), 2, 2);
        EXPECT_EQ(text(storeAccessGuard(context, stateAt(path, {{QStringLiteral("storeId"), storeId}}))), c.expected)
            << c.user << " " << c.path;
    }
}

}  // namespace
}  // namespace selvo::ui
