#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace selvo::ui {

using QueryPairs = QList<QPair<QString, QString>>;

// An in-app location: a path and its query parameters, decoded, in order.
struct RouterLocation final {
    QString path = QStringLiteral("/");
    QueryPairs query;

    // "/stores/s1?tab=2" → path "/stores/s1", query [("tab", "2")]; a full URL
    // keeps only its path and query. '+' in the query reads as a space.
    [[nodiscard]] static RouterLocation parse(const QString& text);
    // The path followed by "?" and the encoded query when there is one.
    [[nodiscard]] QString toString() const;

    [[nodiscard]] std::optional<QString> queryValue(const QString& key) const;
    [[nodiscard]] QString queryValueOr(const QString& key, const QString& fallback = {}) const;
    [[nodiscard]] RouterLocation withoutQuery(const QString& key) const;

    friend bool operator==(const RouterLocation&, const RouterLocation&) = default;
};

// Encodes one query component: everything but letters, digits and "-._~" is
// percent-encoded, so "/", "?", "&" and "=" inside a value stay inside it.
[[nodiscard]] QString encodeQueryComponent(const QString& text);
[[nodiscard]] QString encodeQuery(const QueryPairs& pairs);
// `path` with `pairs` as its query ("path?k=v&…"; the path alone without pairs).
[[nodiscard]] QString withQuery(const QString& path, const QueryPairs& pairs);

// The location with every "auth_code" value replaced, for log lines.
[[nodiscard]] QString redactedLocation(const QString& location);

}  // namespace selvo::ui
