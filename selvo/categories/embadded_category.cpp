#include "selvo/categories/embadded_category.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

EmbaddedCategory EmbaddedCategory::fromJson(simdjson::dom::element element)
{
    return model::readModel<EmbaddedCategory>(element);
}
Json EmbaddedCategory::toJson() const { return Json(model::writeModel(*this)); }
std::string EmbaddedCategory::toString() const { return model::textForm(*this); }
std::size_t EmbaddedCategory::hash() const { return model::hashModel(*this); }

}  // namespace selvo
