#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The store's own Google AI Studio settings for the advanced AI features. The model
// defaults apply only to absent or null keys; an empty text stays empty.
struct AiIntegration final {
    static constexpr std::string_view typeName = "AiIntegration";

    bool active = true;
    std::optional<std::string> apiKey;
    std::string planningModel = "gemini-3.1-pro-preview";
    std::string textModel = "gemini-flash-lite-latest";
    std::string imageModel = "gemini-3.1-flash-image-preview";
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("active", &AiIntegration::active);
        v("apiKey", &AiIntegration::apiKey, model::redacted);
        v("planningModel", &AiIntegration::planningModel);
        v("textModel", &AiIntegration::textModel);
        v("imageModel", &AiIntegration::imageModel);
        v("metadata", &AiIntegration::metadata);
    }

    [[nodiscard]] static AiIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AiIntegration&) const = default;
};

}  // namespace selvo
