#pragma once

// The four methods every source format declares, over the model toolkit, and
// the reader of keys the mappings never use.
#include "selvo/core/model/model_impl.h"
#include "selvo_deroruda/src/tools/import/models/unused_keys.h"

#define SELVO_IMPORT_MODEL(M)                                                              \
    M M::fromJson(simdjson::dom::element element) { return model::readModel<M>(element); } \
    Json M::toJson() const { return Json(model::writeModel(*this)); }                      \
    std::string M::toString() const { return model::textForm(*this); }                    \
    std::size_t M::hash() const { return model::hashModel(*this); }

namespace selvo::ui::import {

template <class T>
T unusedKey(simdjson::dom::element value)
{
    T out{};
    try {
        const model::Where where{nullptr, "unused"};
        model::readValue(value, out, where);
    } catch (const JsonReadError&) {
        return T{};
    }
    return out;
}

}  // namespace selvo::ui::import
