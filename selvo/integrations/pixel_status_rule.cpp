#include "selvo/integrations/pixel_status_rule.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

PixelStatusRule PixelStatusRule::fromJson(simdjson::dom::element element)
{
    return model::readModel<PixelStatusRule>(element);
}
Json PixelStatusRule::toJson() const { return Json(model::writeModel(*this)); }
std::string PixelStatusRule::toString() const { return model::textForm(*this); }
std::size_t PixelStatusRule::hash() const { return model::hashModel(*this); }

}  // namespace selvo
