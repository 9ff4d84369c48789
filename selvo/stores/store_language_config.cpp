#include "selvo/stores/store_language_config.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

StoreLanguageConfig StoreLanguageConfig::fromJson(simdjson::dom::element element) { return model::readModel<StoreLanguageConfig>(element); }
Json StoreLanguageConfig::toJson() const { return Json(model::writeModel(*this)); }
std::string StoreLanguageConfig::toString() const { return model::textForm(*this); }
std::size_t StoreLanguageConfig::hash() const { return model::hashModel(*this); }

}  // namespace selvo
