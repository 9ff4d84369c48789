#include "selvo/products/meta_pixel_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

MetaPixelData MetaPixelData::fromJson(simdjson::dom::element element)
{
    return model::readModel<MetaPixelData>(element);
}
Json MetaPixelData::toJson() const { return Json(model::writeModel(*this)); }
std::string MetaPixelData::toString() const { return model::textForm(*this); }
std::size_t MetaPixelData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
