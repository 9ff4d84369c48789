#include "selvo/integrations/google_sheets_integration.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

GoogleSheetsIntegration GoogleSheetsIntegration::fromJson(simdjson::dom::element element)
{
    return model::readModel<GoogleSheetsIntegration>(element);
}
Json GoogleSheetsIntegration::toJson() const { return Json(model::writeModel(*this)); }
std::string GoogleSheetsIntegration::toString() const { return model::textForm(*this); }
std::size_t GoogleSheetsIntegration::hash() const { return model::hashModel(*this); }

}  // namespace selvo
