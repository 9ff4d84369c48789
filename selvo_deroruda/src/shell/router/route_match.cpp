#include "selvo_deroruda/src/shell/router/route_def.h"

namespace selvo::ui {

namespace {

QStringList segmentsOf(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool matchFrom(const std::vector<RouteDef>& routes, const QStringList& segments, qsizetype at, RouteMatch& match)
{
    for (const RouteDef& route : routes) {
        const QStringList own = segmentsOf(route.path);
        if (at + own.size() > segments.size())
            continue;
        QHash<QString, QString> params;
        bool fits = true;
        for (qsizetype i = 0; i < own.size() && fits; ++i) {
            const QString& pattern = own[i];
            const QString& segment = segments[at + i];
            if (pattern.startsWith(QLatin1Char(':')))
                params.insert(pattern.mid(1), segment);
            else
                fits = pattern == segment;
        }
        if (!fits)
            continue;
        const qsizetype next = at + own.size();
        const auto savedParams = match.pathParameters;
        const QString savedPath = match.fullPath;
        match.chain.push_back(&route);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            match.pathParameters.insert(it.key(), it.value());
        if (!own.isEmpty()) {
            if (!match.fullPath.endsWith(QLatin1Char('/')))
                match.fullPath += QLatin1Char('/');
            match.fullPath += own.join(QLatin1Char('/'));
        }
        const bool routable = route.build || route.redirect;
        if (next == segments.size() && routable && !route.frame)
            return true;
        if (matchFrom(route.routes, segments, next, match))
            return true;
        match.chain.pop_back();
        match.pathParameters = savedParams;
        match.fullPath = savedPath;
    }
    return false;
}

void collectPatterns(const std::vector<RouteDef>& routes, const QString& above, QStringList& patterns)
{
    for (const RouteDef& route : routes) {
        QString path = above;
        if (const QStringList own = segmentsOf(route.path); !own.isEmpty()) {
            if (!path.endsWith(QLatin1Char('/')))
                path += QLatin1Char('/');
            path += own.join(QLatin1Char('/'));
        }
        if ((route.build || route.redirect) && !route.frame)
            patterns << (path.isEmpty() ? QStringLiteral("/") : path);
        collectPatterns(route.routes, path, patterns);
    }
}

}  // namespace

QStringList routePatterns(const std::vector<RouteDef>& table)
{
    QStringList patterns;
    collectPatterns(table, QString(), patterns);
    patterns.removeDuplicates();
    return patterns;
}

std::optional<RouteMatch> matchRoute(const std::vector<RouteDef>& table, const QString& path)
{
    RouteMatch match;
    if (matchFrom(table, segmentsOf(path), 0, match)) {
        if (match.fullPath.isEmpty())
            match.fullPath = QStringLiteral("/");
        return match;
    }
    return std::nullopt;
}

}  // namespace selvo::ui
