#pragma once

// Readers for the keys a mapping never uses (`model::readWith`): such a key is
// read when present, and a value of another kind keeps the field's default
// instead of making the whole product unreadable. Shops on older versions and
// the platforms' own example answers leave many of them out or shape them
// otherwise. Keys the mapping reads keep the strict rules.

#include "selvo/core/model/model.h"

#include <string>

namespace selvo::ui::import {

// The value by its type's own rule, or the type's empty value when it is of
// another kind. Defined for the model files in import_model_methods.h.
template <class T>
[[nodiscard]] T unusedKey(simdjson::dom::element value);

// A text, or "0" when the value is of another kind (ratings and counts sent as text).
[[nodiscard]] std::string unusedTextOrZero(simdjson::dom::element value);

}  // namespace selvo::ui::import
