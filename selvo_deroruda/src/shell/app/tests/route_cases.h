#pragma once

// The routes the application registers, as locations to open on the demo
// data: each pattern with the demo store's ids put in, and the queries some
// screens need. Shared by the route sweep and the button sweep.

#include "selvo_deroruda/src/shell/app/app_routes.h"
#include "selvo_deroruda/src/shell/router/guards.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace selvo::ui::testing {

// The demo store, and for each other path parameter the resource whose first
// record of that store gives its id.
inline const char* const kStoreId = "s1";
inline const std::map<QString, std::string> kParameterResources = {
    {QStringLiteral("productId"), "products"},
    {QStringLiteral("orderId"), "orders"},
    {QStringLiteral("pageId"), "product_landing_pages"},
    {QStringLiteral("shippingMethodId"), "shipping_methods"},
    {QStringLiteral("shippingPriceId"), "shipping_prices"},
};

// Where the guards send a signed-in merchant asking for these locations.
inline const std::map<QString, QString> kGuardRedirects = {
    {QStringLiteral("/"), QStringLiteral("/stores")},
    {QStringLiteral("/auth"), QStringLiteral("/stores")},
    {QStringLiteral("/join"), QStringLiteral("/stores")},
    // Without an auth code the sign-in by code has nothing to do and goes home.
    {QStringLiteral("/auth/code"), QStringLiteral("/stores")},
};

// Screens a pattern shows only with a query, opened at these besides the bare
// pattern: the demo merchant's pending invitation to Sahara Crafts with its link's token,
// and an earlier one it accepted (its id holding "_" and "-"), told as accepted.
inline const std::multimap<QString, QString> kQueriedLocations = {
    {QStringLiteral("/join"), QStringLiteral("/join?storeId=s3&inviteId=inv1&token=demo-invite-token")},
    {QStringLiteral("/join"), QStringLiteral("/join?storeId=s3&inviteId=inv_team-4&token=seed-inv-team-4")},
};

inline std::optional<std::string> demoId(const QString& parameter)
{
    if (parameter == QLatin1String("storeId"))
        return kStoreId;
    const auto resource = kParameterResources.find(parameter);
    if (resource == kParameterResources.end())
        return std::nullopt;
    // Read once a program: every process (parent and children) lists the cases
    // several times, and the demo files are large.
    static std::map<QString, std::optional<std::string>> found;
    if (const auto known = found.find(parameter); known != found.end())
        return known->second;
    std::optional<std::string>& id = found[parameter];
    QFile file(QDir(QStringLiteral(SELVO_SEED_DIR)).filePath(QString::fromStdString(resource->second) + ".json"));
    if (!file.open(QIODevice::ReadOnly))
        return id;
    const auto records = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!records.is_array())
        return id;
    for (const auto& record : records)
        if (record.is_object() && record.value("storeId", "") == kStoreId && record.contains("id"))
            return id = record["id"].get<std::string>();
    return id;
}

struct RouteCase {
    QString pattern;
    QString location;  // empty when a parameter has no demo id
};

inline void PrintTo(const RouteCase& c, std::ostream* out)
{
    *out << c.location.toStdString();
}

// The registered patterns with the demo ids put in; without them (a child
// process told its route) no demo file is read.
inline std::vector<RouteCase> routeCases(bool withIds = true)
{
    std::vector<RouteCase> cases;
    const QStringList patterns = routePatterns(appRoutes(GuardContext{}));
    const auto addQueried = [&](const QString& pattern) {
        const auto [first, last] = kQueriedLocations.equal_range(pattern);
        for (auto queried = first; queried != last; ++queried)
            cases.push_back({pattern, queried->second});
    };
    if (!withIds) {
        for (const QString& pattern : patterns) {
            cases.push_back({pattern, QString()});
            addQueried(pattern);
        }
        return cases;
    }
    for (const QString& pattern : patterns) {
        addQueried(pattern);
        QStringList parts = pattern.split(QLatin1Char('/'));
        bool complete = true;
        for (QString& part : parts) {
            if (!part.startsWith(QLatin1Char(':')))
                continue;
            const auto id = demoId(part.mid(1));
            complete = complete && id.has_value();
            part = id ? QString::fromStdString(*id) : part;
        }
        cases.push_back({pattern, complete ? parts.join(QLatin1Char('/')) : QString()});
    }
    return cases;
}

inline std::string caseName(const ::testing::TestParamInfo<RouteCase>& info)
{
    QString name = info.param.pattern == QLatin1String("/")          ? QStringLiteral("root")
                   : info.param.location.contains(QLatin1Char('?')) ? info.param.location
                                                                    : info.param.pattern;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return name.toStdString();
}

}  // namespace selvo::ui::testing
