#pragma once

// The reading members of ModelRepository; include from a repository's .cpp and
// instantiate there: `template class selvo::ModelRepository<Order, OrderCreate, OrderUpdate>;`

#include "selvo/core/errors.h"
#include "selvo/core/list_response_read.h"
#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository.h"

namespace selvo {

template <typename M, typename C, typename U>
M ModelRepository<M, C, U>::modelFromJson(simdjson::dom::element json) const
{
    if (!json.is_object())
        throw JsonReadError("Expected a JSON object for " + m_resource.toStdString());
    return M::fromJson(json);
}

template <typename M, typename C, typename U>
M ModelRepository<M, C, U>::modelFromBytes(const QByteArray& body) const
{
    return withParsedJson(body, [this](simdjson::dom::element root) { return modelFromJson(root); });
}

template <typename M, typename C, typename U>
ListResponse<M> ModelRepository<M, C, U>::listFromBytes(const QByteArray& body) const
{
    return withParsedJson(body, [this](simdjson::dom::element root) {
        return readListResponse<M>(root, [this](simdjson::dom::element item) { return modelFromJson(item); });
    });
}

}  // namespace selvo
