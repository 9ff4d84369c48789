#include "selvo/products/product_variant.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

ProductVariantOption ProductVariantOption::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProductVariantOption>(element);
}
Json ProductVariantOption::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductVariantOption::toString() const { return model::textForm(*this); }
std::size_t ProductVariantOption::hash() const { return model::hashModel(*this); }
bool ProductVariantOption::operator==(const ProductVariantOption& other) const
{
    return model::fieldsEqual(*this, other);
}

ProductVariant ProductVariant::fromJson(simdjson::dom::element element)
{
    return model::readModel<ProductVariant>(element);
}
Json ProductVariant::toJson() const { return Json(model::writeModel(*this)); }
std::string ProductVariant::toString() const { return model::textForm(*this); }
std::size_t ProductVariant::hash() const { return model::hashModel(*this); }

}  // namespace selvo
