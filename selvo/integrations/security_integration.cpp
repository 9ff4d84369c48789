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

template <class Kind>
SecurityListOption<Kind> SecurityListOption<Kind>::fromJson(simdjson::dom::element element)
{
    return model::readModel<SecurityListOption>(element);
}
template <class Kind>
Json SecurityListOption<Kind>::toJson() const
{
    return Json(model::writeModel(*this));
}
template <class Kind>
std::string SecurityListOption<Kind>::toString() const
{
    return model::textForm(*this);
}
template <class Kind>
std::size_t SecurityListOption<Kind>::hash() const
{
    return model::hashModel(*this);
}
template struct SecurityListOption<SecurityCountriesKind>;
template struct SecurityListOption<SecuritySourcesKind>;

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
