#pragma once

// The four methods every source format declares, over the model toolkit.
#include "selvo/core/model/model_impl.h"

#define SELVO_IMPORT_MODEL(M)                                                              \
    M M::fromJson(simdjson::dom::element element) { return model::readModel<M>(element); } \
    Json M::toJson() const { return Json(model::writeModel(*this)); }                      \
    std::string M::toString() const { return model::textForm(*this); }                    \
    std::size_t M::hash() const { return model::hashModel(*this); }
