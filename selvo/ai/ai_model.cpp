#include "selvo/ai/ai_model.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

AIModel AIModel::fromJson(simdjson::dom::element element) { return model::readModel<AIModel>(element); }
Json AIModel::toJson() const { return Json(model::writeModel(*this)); }
std::string AIModel::toString() const { return model::textForm(*this); }
std::size_t AIModel::hash() const { return model::hashModel(*this); }

std::optional<AIModelTools> AIModel::toolsFromJson(simdjson::dom::element tools)
{
    if (!tools.is_object())
        return std::nullopt;
    return AIModelTools::fromJson(tools);
}

}  // namespace selvo
