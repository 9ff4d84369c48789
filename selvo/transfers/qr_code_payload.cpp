#include "selvo/transfers/qr_code_payload.h"

#include "selvo/core/model/model_impl.h"

namespace selvo {

QRCodePayload QRCodePayload::fromJson(simdjson::dom::element element) { return model::readModel<QRCodePayload>(element); }
Json QRCodePayload::toJson() const { return Json(model::writeModel(*this)); }
std::string QRCodePayload::toString() const { return model::textForm(*this); }
std::size_t QRCodePayload::hash() const { return model::hashModel(*this); }

}  // namespace selvo
