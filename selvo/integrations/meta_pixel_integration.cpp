#include "selvo/integrations/meta_pixel_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

MetaPixel MetaPixel::fromJson(simdjson::dom::element element) { return model::readModel<MetaPixel>(element); }
Json MetaPixel::toJson() const { return Json(model::writeModel(*this)); }
std::string MetaPixel::toString() const { return model::textForm(*this); }
std::size_t MetaPixel::hash() const { return model::hashModel(*this); }

FacebookMarketingOAuth FacebookMarketingOAuth::fromJson(simdjson::dom::element element)
{
    return model::readModel<FacebookMarketingOAuth>(element);
}
Json FacebookMarketingOAuth::toJson() const { return Json(model::writeModel(*this)); }
std::string FacebookMarketingOAuth::toString() const { return model::textForm(*this); }
std::size_t FacebookMarketingOAuth::hash() const { return model::hashModel(*this); }

MetaPixelIntegration MetaPixelIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<MetaPixelIntegration>(element);
}
Json MetaPixelIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string MetaPixelIntegration::toString() const { return model::textForm(*this); }
std::size_t MetaPixelIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
