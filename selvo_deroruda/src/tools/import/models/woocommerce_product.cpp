#include "selvo_deroruda/src/tools/import/models/woocommerce_product.h"

#include "selvo/core/model/model_impl.h"

namespace selvo::ui::import {

WooCommerceProductPrices WooCommerceProductPrices::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductPrices>(element); }
Json WooCommerceProductPrices::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductPrices::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductPrices::hash() const { return model::hashModel(*this); }

WooCommerceProductImage WooCommerceProductImage::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductImage>(element); }
Json WooCommerceProductImage::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductImage::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductImage::hash() const { return model::hashModel(*this); }

WooCommerceProductCategory WooCommerceProductCategory::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductCategory>(element); }
Json WooCommerceProductCategory::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductCategory::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductCategory::hash() const { return model::hashModel(*this); }

WooCommerceProductTag WooCommerceProductTag::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductTag>(element); }
Json WooCommerceProductTag::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductTag::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductTag::hash() const { return model::hashModel(*this); }

WooCommerceProductAttributeTerm WooCommerceProductAttributeTerm::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductAttributeTerm>(element); }
Json WooCommerceProductAttributeTerm::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductAttributeTerm::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductAttributeTerm::hash() const { return model::hashModel(*this); }

WooCommerceProductAttribute WooCommerceProductAttribute::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductAttribute>(element); }
Json WooCommerceProductAttribute::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductAttribute::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductAttribute::hash() const { return model::hashModel(*this); }

WooCommerceProductVariationAttribute WooCommerceProductVariationAttribute::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductVariationAttribute>(element); }
Json WooCommerceProductVariationAttribute::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductVariationAttribute::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductVariationAttribute::hash() const { return model::hashModel(*this); }

WooCommerceProductVariation WooCommerceProductVariation::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProductVariation>(element); }
Json WooCommerceProductVariation::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProductVariation::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProductVariation::hash() const { return model::hashModel(*this); }

WooCommerceAddToCart WooCommerceAddToCart::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceAddToCart>(element); }
Json WooCommerceAddToCart::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceAddToCart::toString() const { return model::textForm(*this); }
std::size_t WooCommerceAddToCart::hash() const { return model::hashModel(*this); }

WooCommerceProduct WooCommerceProduct::fromJson(simdjson::dom::element element) { return model::readModel<WooCommerceProduct>(element); }
Json WooCommerceProduct::toJson() const { return Json(model::writeModel(*this)); }
std::string WooCommerceProduct::toString() const { return model::textForm(*this); }
std::size_t WooCommerceProduct::hash() const { return model::hashModel(*this); }

}  // namespace selvo::ui::import
