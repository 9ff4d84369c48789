#include "selvo/orders/custom_order_tag.h"

#include "selvo/core/model/metadata_list.h"
#include "selvo/core/model/model_impl.h"

namespace selvo {

CustomOrderTag CustomOrderTag::fromJson(simdjson::dom::element element)
{
    return model::readModel<CustomOrderTag>(element);
}
Json CustomOrderTag::toJson() const { return Json(model::writeModel(*this)); }
std::string CustomOrderTag::toString() const { return model::textForm(*this); }
std::size_t CustomOrderTag::hash() const { return model::hashModel(*this); }

List<CustomOrderTag> customOrderTags(const JsonMap& storeMetadata)
{
    return model::readMetadataList<CustomOrderTag>(storeMetadata, "customOrderTags", "Store.customOrderTags");
}

}  // namespace selvo
