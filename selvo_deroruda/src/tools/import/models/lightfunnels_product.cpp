#include "selvo_deroruda/src/tools/import/models/lightfunnels_product.h"

#include "selvo/core/model/model_impl.h"

namespace selvo::ui::import {

LightfunnelsProductOption LightfunnelsProductOption::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsProductOption>(element); }
Json LightfunnelsProductOption::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsProductOption::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsProductOption::hash() const { return model::hashModel(*this); }

LightfunnelsVariantOption LightfunnelsVariantOption::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsVariantOption>(element); }
Json LightfunnelsVariantOption::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsVariantOption::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsVariantOption::hash() const { return model::hashModel(*this); }

LightfunnelsVariant LightfunnelsVariant::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsVariant>(element); }
Json LightfunnelsVariant::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsVariant::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsVariant::hash() const { return model::hashModel(*this); }

LightfunnelsPriceBundle LightfunnelsPriceBundle::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsPriceBundle>(element); }
Json LightfunnelsPriceBundle::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsPriceBundle::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsPriceBundle::hash() const { return model::hashModel(*this); }

LightfunnelsOrderBump LightfunnelsOrderBump::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsOrderBump>(element); }
Json LightfunnelsOrderBump::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsOrderBump::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsOrderBump::hash() const { return model::hashModel(*this); }

LightfunnelsCountdown LightfunnelsCountdown::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsCountdown>(element); }
Json LightfunnelsCountdown::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsCountdown::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsCountdown::hash() const { return model::hashModel(*this); }

LightfunnelsReview LightfunnelsReview::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsReview>(element); }
Json LightfunnelsReview::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsReview::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsReview::hash() const { return model::hashModel(*this); }

LightfunnelsImage LightfunnelsImage::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsImage>(element); }
Json LightfunnelsImage::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsImage::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsImage::hash() const { return model::hashModel(*this); }

LightfunnelsFeature LightfunnelsFeature::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsFeature>(element); }
Json LightfunnelsFeature::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsFeature::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsFeature::hash() const { return model::hashModel(*this); }

LightfunnelsTestimonial LightfunnelsTestimonial::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsTestimonial>(element); }
Json LightfunnelsTestimonial::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsTestimonial::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsTestimonial::hash() const { return model::hashModel(*this); }

LightfunnelsCustomOptionValue LightfunnelsCustomOptionValue::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsCustomOptionValue>(element); }
Json LightfunnelsCustomOptionValue::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsCustomOptionValue::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsCustomOptionValue::hash() const { return model::hashModel(*this); }

LightfunnelsCustomOption LightfunnelsCustomOption::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsCustomOption>(element); }
Json LightfunnelsCustomOption::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsCustomOption::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsCustomOption::hash() const { return model::hashModel(*this); }

LightfunnelsFaq LightfunnelsFaq::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsFaq>(element); }
Json LightfunnelsFaq::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsFaq::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsFaq::hash() const { return model::hashModel(*this); }

LightfunnelsProduct LightfunnelsProduct::fromJson(simdjson::dom::element element) { return model::readModel<LightfunnelsProduct>(element); }
Json LightfunnelsProduct::toJson() const { return Json(model::writeModel(*this)); }
std::string LightfunnelsProduct::toString() const { return model::textForm(*this); }
std::size_t LightfunnelsProduct::hash() const { return model::hashModel(*this); }

}  // namespace selvo::ui::import
