#include "selvo/products/tiktok_pixel_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

TiktokPixelData TiktokPixelData::fromJson(simdjson::dom::element element)
{
    return model::readModel<TiktokPixelData>(element);
}
Json TiktokPixelData::toJson() const { return Json(model::writeModel(*this)); }
std::string TiktokPixelData::toString() const { return model::textForm(*this); }
std::size_t TiktokPixelData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
