#include "selvo/products/google_sheets_data.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

GoogleSheetsData GoogleSheetsData::fromJson(simdjson::dom::element element)
{
    return model::readModel<GoogleSheetsData>(element);
}
Json GoogleSheetsData::toJson() const { return Json(model::writeModel(*this)); }
std::string GoogleSheetsData::toString() const { return model::textForm(*this); }
std::size_t GoogleSheetsData::hash() const { return model::hashModel(*this); }

}  // namespace selvo
