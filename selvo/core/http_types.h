#pragma once

#include "selvo/core/cancel_token.h"
#include "selvo/core/json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace selvo {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// Query parameters in their order; one pair per value, so lists repeat their key.
using QueryPairs = std::vector<std::pair<QString, QString>>;

// Appends the entries of a JSON object as query pairs: texts as they are, numbers
// and booleans in their JSON form, lists as one pair per element; nulls are skipped.
void appendQuery(QueryPairs& pairs, const Json& params);
// Sets one key: replaces the first pair with that key (dropping later repeats) or appends.
void setQueryValue(QueryPairs& pairs, const QString& key, const Json& value);

// Percent-encodes one path segment, so that "/", "?" and "#" cannot change the path.
[[nodiscard]] QString pathSegment(const QString& segment);

struct MultipartPart {
    QByteArray name;
    QByteArray data;
    QString fileName;  // empty for a plain field
    QByteArray contentType;
};

struct HttpRequest {
    QByteArray method = "GET";
    QString path;          // appended to the client's base URL; begins with "/"
    QUrl url;              // when valid, used as is instead of base URL + path
    QueryPairs query;
    std::optional<Json> json;                 // sent as application/json
    std::vector<MultipartPart> multipart;     // sent as multipart/form-data when not empty
    std::optional<QByteArray> rawBody;
    QByteArray contentType;                   // for rawBody
    HeaderList headers;                       // added to (and replacing) the defaults
    bool useDefaultHeaders = true;
    std::optional<CancelToken> cancelToken;
    std::optional<std::chrono::milliseconds> timeout;
    std::function<void(qint64 sent, qint64 total)> onSendProgress;
};

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    HeaderList headers;

    // The body decoded as JSON; a body that is not JSON becomes a JSON text.
    [[nodiscard]] Json json() const;
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

// The HTTP client's one error: an answer outside 200..299 (with its status and
// decoded body) or a transport failure (no status).
class HttpException final : public std::runtime_error {
public:
    enum class Kind { BadResponse, Transport, Timeout };

    HttpException(Kind kind, std::string message, std::optional<HttpResponse> response = std::nullopt);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::optional<int> statusCode() const;
    [[nodiscard]] const std::optional<HttpResponse>& response() const { return m_response; }
    // The decoded body of the answer; null when there was no answer.
    [[nodiscard]] Json body() const;

private:
    Kind m_kind;
    std::optional<HttpResponse> m_response;
};

// A request ended by its cancel token.
class RequestCancelled final : public std::runtime_error {
public:
    RequestCancelled() : std::runtime_error("Request cancelled") {}
};

}  // namespace selvo
