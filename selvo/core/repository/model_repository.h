#pragma once

#include "selvo/core/cancel_token.h"
#include "selvo/core/http_client.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/core/stream.h"

#include <QString>

#include <optional>

namespace simdjson::dom {
class element;
}

namespace selvo {

struct NoPayload {};

// The base of every repository: one resource path, the SDK's HTTP client and
// the reader of its model. Its reading members are instantiated in each
// repository's .cpp (see model_repository_impl.h).
template <typename M, typename C = NoPayload, typename U = NoPayload>
class ModelRepository {
public:
    using Model = M;
    using CreatePayload = C;
    using UpdatePayload = U;

    ModelRepository(HttpClient& client, QString resource) : m_client(&client), m_resource(std::move(resource)) {}
    virtual ~ModelRepository() = default;
    ModelRepository(const ModelRepository&) = delete;
    ModelRepository& operator=(const ModelRepository&) = delete;

    [[nodiscard]] const QString& resource() const { return m_resource; }
    [[nodiscard]] HttpClient& client() const { return *m_client; }

    // The find stream is made on first read; until then found models go nowhere.
    [[nodiscard]] Broadcast<M>& modelFindStream()
    {
        if (!m_findStream)
            m_findStream.emplace();
        return *m_findStream;
    }
    [[nodiscard]] const CancelToken& modelFindCancelToken()
    {
        if (!m_findToken)
            m_findToken.emplace();
        return *m_findToken;
    }

    // Reads one JSON value as the model: it must be an object.
    [[nodiscard]] virtual M modelFromJson(simdjson::dom::element json) const;
    [[nodiscard]] M modelFromBytes(const QByteArray& body) const;
    [[nodiscard]] ListResponse<M> listFromBytes(const QByteArray& body) const;

    [[nodiscard]] QString collectionPath() const { return QLatin1Char('/') + m_resource; }
    [[nodiscard]] QString itemPath(const QString& id) const { return collectionPath() + QLatin1Char('/') + pathSegment(id); }

protected:
    void emitFound(const M& model)
    {
        if (m_findStream)
            m_findStream->publish(model);
    }

private:
    HttpClient* m_client;
    QString m_resource;
    std::optional<Broadcast<M>> m_findStream;
    std::optional<CancelToken> m_findToken;
};

// The entries of `params` laid over `body`: a key already there is replaced in
// place, others are appended.
[[nodiscard]] Json withParams(const Json& body, const Json& params);

// Rethrows a 422 answer of a write as SelvoValidationException.
[[noreturn]] void rethrowWriteError();

}  // namespace selvo
