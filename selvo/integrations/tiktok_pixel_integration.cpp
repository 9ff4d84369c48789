#include "selvo/integrations/tiktok_pixel_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

TiktokPixel TiktokPixel::fromJson(simdjson::dom::element element) { return model::readModel<TiktokPixel>(element); }
Json TiktokPixel::toJson() const { return Json(model::writeModel(*this)); }
std::string TiktokPixel::toString() const { return model::textForm(*this); }
std::size_t TiktokPixel::hash() const { return model::hashModel(*this); }

TiktokPixelIntegration TiktokPixelIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<TiktokPixelIntegration>(element);
}
Json TiktokPixelIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string TiktokPixelIntegration::toString() const { return model::textForm(*this); }
std::size_t TiktokPixelIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
