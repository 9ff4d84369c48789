#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The tools an AI model may use; each key is written only when set.
struct AIModelTools final {
    static constexpr std::string_view typeName = "AIModelTools";

    std::optional<bool> googleSearch;
    std::optional<bool> googleImageSearch;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("googleSearch", &AIModelTools::googleSearch, model::omitNull);
        v("googleImageSearch", &AIModelTools::googleImageSearch, model::omitNull);
    }

    [[nodiscard]] static AIModelTools fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AIModelTools&) const = default;
};

}  // namespace selvo
