#pragma once

// Everything a model's .cpp needs to define fromJson, toJson, toString and hash
// from the model's fields:
//
//   Order Order::fromJson(simdjson::dom::element e) { return model::readModel<Order>(e); }
//   Json Order::toJson() const { return Json(model::writeModel(*this)); }
//   std::string Order::toString() const { return model::textForm(*this); }
//   std::size_t Order::hash() const { return model::hashModel(*this); }

#include "selvo/core/model/hash.h"
#include "selvo/core/model/model.h"
#include "selvo/core/model/read.h"
#include "selvo/core/model/text_form.h"
#include "selvo/core/model/write.h"
