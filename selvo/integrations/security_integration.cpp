#include "selvo/integrations/security_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

SecurityOption SecurityOption::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecurityOption>(element);
}
Json SecurityOption::toJson() const { return Json(model::writeModel(*this)); }
std::string SecurityOption::toString() const { return model::textForm(*this); }
std::size_t SecurityOption::hash() const { return model::hashModel(*this); }

SecurityMinTimeOption SecurityMinTimeOption::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecurityMinTimeOption>(element);
}
Json SecurityMinTimeOption::toJson() const { return Json(model::writeModel(*this)); }
std::string SecurityMinTimeOption::toString() const { return model::textForm(*this); }
std::size_t SecurityMinTimeOption::hash() const { return model::hashModel(*this); }

SecurityCountriesOption SecurityCountriesOption::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecurityCountriesOption>(element);
}
Json SecurityCountriesOption::toJson() const { return Json(model::writeModel(*this)); }
std::string SecurityCountriesOption::toString() const { return model::textForm(*this); }
std::size_t SecurityCountriesOption::hash() const { return model::hashModel(*this); }

SecuritySourcesOption SecuritySourcesOption::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecuritySourcesOption>(element);
}
Json SecuritySourcesOption::toJson() const { return Json(model::writeModel(*this)); }
std::string SecuritySourcesOption::toString() const { return model::textForm(*this); }
std::size_t SecuritySourcesOption::hash() const { return model::hashModel(*this); }

SecurityOptions SecurityOptions::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecurityOptions>(element);
}
Json SecurityOptions::toJson() const { return Json(model::writeModel(*this)); }
std::string SecurityOptions::toString() const { return model::textForm(*this); }
std::size_t SecurityOptions::hash() const { return model::hashModel(*this); }

SecurityIntegration SecurityIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecurityIntegration>(element);
}
Json SecurityIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string SecurityIntegration::toString() const { return model::textForm(*this); }
std::size_t SecurityIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
