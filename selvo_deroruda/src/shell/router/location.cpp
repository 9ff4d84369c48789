#include "selvo_deroruda/src/shell/router/location.h"

#include <QRegularExpression>
#include <QUrl>

namespace selvo::ui {

namespace {

QString decodeComponent(QString text)
{
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

}  // namespace

RouterLocation RouterLocation::parse(const QString& text)
{
    RouterLocation location;
    QString rest = text.trimmed();
    // A full address ("selvo://host/path?q", "https://…") keeps its path and query.
    if (const int scheme = rest.indexOf(QStringLiteral("://")); scheme > 0 && scheme < rest.indexOf(QLatin1Char('/'))) {
        const int pathStart = rest.indexOf(QLatin1Char('/'), scheme + 3);
        const int queryStart = rest.indexOf(QLatin1Char('?'), scheme + 3);
        if (pathStart < 0 || (queryStart >= 0 && queryStart < pathStart))
            rest = QLatin1Char('/') + (queryStart >= 0 ? rest.mid(queryStart) : QString());
        else
            rest = rest.mid(pathStart);
    }
    if (const int hash = rest.indexOf(QLatin1Char('#')); hash >= 0)
        rest.truncate(hash);
    const int queryStart = rest.indexOf(QLatin1Char('?'));
    QString path = queryStart >= 0 ? rest.left(queryStart) : rest;
    path = QUrl::fromPercentEncoding(path.toUtf8());
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    location.path = path;
    if (queryStart >= 0) {
        const QString query = rest.mid(queryStart + 1);
        for (const QString& part : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const int eq = part.indexOf(QLatin1Char('='));
            if (eq < 0)
                location.query.append({decodeComponent(part), QString()});
            else
                location.query.append({decodeComponent(part.left(eq)), decodeComponent(part.mid(eq + 1))});
        }
    }
    return location;
}

QString RouterLocation::toString() const
{
    return withQuery(path, query);
}

std::optional<QString> RouterLocation::queryValue(const QString& key) const
{
    for (const auto& [k, v] : query)
        if (k == key)
            return v;
    return std::nullopt;
}

QString RouterLocation::queryValueOr(const QString& key, const QString& fallback) const
{
    return queryValue(key).value_or(fallback);
}

RouterLocation RouterLocation::withoutQuery(const QString& key) const
{
    RouterLocation copy = *this;
    copy.query.removeIf([&key](const QPair<QString, QString>& pair) { return pair.first == key; });
    return copy;
}

QString encodeQueryComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString encodeQuery(const QueryPairs& pairs)
{
    QStringList parts;
    parts.reserve(pairs.size());
    for (const auto& [key, value] : pairs)
        parts.append(encodeQueryComponent(key) + QLatin1Char('=') + encodeQueryComponent(value));
    return parts.join(QLatin1Char('&'));
}

QString withQuery(const QString& path, const QueryPairs& pairs)
{
    return pairs.isEmpty() ? path : path + QLatin1Char('?') + encodeQuery(pairs);
}

QString redactedLocation(const QString& location)
{
    static const QRegularExpression code(QStringLiteral("(auth_code(?:=|%3D))[^&#%]*"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = location;
    return text.replace(code, QStringLiteral("\\1***"));
}

}  // namespace selvo::ui
