#include "selvo/core/repository/model_repository.h"

#include "selvo/core/validation_exception.h"

#include <nlohmann/json.hpp>

namespace selvo {

Json withParams(const Json& body, const Json& params)
{
    if (!params.isObject() || params.size() == 0)
        return body;
    OrderedJson merged = body.isObject() ? body.value() : OrderedJson::object();
    for (auto it = params->begin(); it != params->end(); ++it)
        merged[it.key()] = it.value();
    return Json(std::move(merged));
}

void rethrowWriteError()
{
    try {
        throw;
    } catch (const HttpException& error) {
        throwIfValidation(error);
        throw;
    }
}

}  // namespace selvo
