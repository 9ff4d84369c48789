#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/enum_table.h"
#include "selvo/core/model/model.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {

enum class GenerateSimpleCodeLanguage { html, css, javascript, markdown };
enum class AICodeGenerationMode { create, edit };

template <>
struct EnumTable<GenerateSimpleCodeLanguage> {
    static constexpr std::string_view typeName = "GenerateSimpleCodeLanguage";
    static constexpr std::array entries = enumEntries("html", "css", "javascript", "markdown");
};

template <>
struct EnumTable<AICodeGenerationMode> {
    static constexpr std::string_view typeName = "AICodeGenerationMode";
    static constexpr std::array entries = enumEntries("create", "edit");
};

// "GenerateSimpleCodeLanguage.css", "AICodeGenerationMode.edit".
[[nodiscard]] std::string toString(GenerateSimpleCodeLanguage language);
[[nodiscard]] std::string toString(AICodeGenerationMode mode);

// The answer of generateSimpleCode.
struct AICodeGenerationResponse final {
    static constexpr std::string_view typeName = "AICodeGenerationResponse";

    bool success = false;
    std::optional<std::string> data;
    std::string message = "Unknown response";
    std::optional<std::string> error;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("success", &AICodeGenerationResponse::success);
        v("data", &AICodeGenerationResponse::data);
        v("message", &AICodeGenerationResponse::message);
        v("error", &AICodeGenerationResponse::error);
    }

    [[nodiscard]] bool hasData() const { return success && data && !data->empty(); }

    [[nodiscard]] static AICodeGenerationResponse fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AICodeGenerationResponse&) const = default;
};

// The answer of generateCustomComponentCode.
struct AICustomComponentResponse final {
    static constexpr std::string_view typeName = "AICustomComponentResponse";

    bool success = false;
    std::optional<std::string> code;
    std::optional<JsonMap> propsSchema;
    std::optional<JsonMap> props;
    std::string message = "Unknown response";
    std::optional<std::string> error;
    std::optional<std::string> title;
    std::optional<OrderedMap<JsonMap>> slotsSchema;
    std::optional<OrderedMap<List<JsonMap>>> slotLists;  // "slots" (a Qt keyword)
    std::optional<JsonMap> slotsLayout;
    std::exception_ptr failure;  // what the request met when it got no answer to read

    template <class V>
    static constexpr void fields(V& v)
    {
        v("success", &AICustomComponentResponse::success);
        v("code", &AICustomComponentResponse::code);
        v("propsSchema", &AICustomComponentResponse::propsSchema);
        v("props", &AICustomComponentResponse::props);
        v("message", &AICustomComponentResponse::message);
        v("error", &AICustomComponentResponse::error);
        v("title", &AICustomComponentResponse::title);
        v("slotsSchema", &AICustomComponentResponse::slotsSchema, model::readWith<&slotsSchemaFromJson>);
        v("slots", &AICustomComponentResponse::slotLists, model::readWith<&slotsFromJson>);
        v("slotsLayout", &AICustomComponentResponse::slotsLayout, model::readWith<&slotsLayoutFromJson>);
    }

    [[nodiscard]] bool hasPayload() const
    {
        return success && code && !code->empty() && propsSchema && props;
    }

    [[nodiscard]] static AICustomComponentResponse fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AICustomComponentResponse&) const = default;

    // Only an object counts; each value must be an object.
    [[nodiscard]] static std::optional<OrderedMap<JsonMap>> slotsSchemaFromJson(simdjson::dom::element value);
    // Only an object counts; a value that is not a list is an empty list, elements must be objects.
    [[nodiscard]] static std::optional<OrderedMap<List<JsonMap>>> slotsFromJson(simdjson::dom::element value);
    // Only an object counts.
    [[nodiscard]] static std::optional<JsonMap> slotsLayoutFromJson(simdjson::dom::element value);
};

struct ImageLandingPageResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> error;
    std::optional<std::string> id;
    std::optional<std::string> imageUrl;
    std::optional<Json> metadata;  // server-defined figures, e.g. "quotedUserCostDzd"
    std::exception_ptr failure;    // what the request met when it got no answer to read
    bool operator==(const ImageLandingPageResult&) const = default;
};

struct SimpleImageResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> error;
    std::optional<std::string> imageUrl;
    std::optional<std::string> imagePath;
    std::optional<Json> metadata;
    std::exception_ptr failure;  // what the request met when it got no answer to read
    bool operator==(const SimpleImageResult&) const = default;
};

struct VoiceoverResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> error;
    std::optional<std::string> audioUrl;
    std::optional<std::string> audioPath;
    std::optional<Json> metadata;
    std::exception_ptr failure;  // what the request met when it got no answer to read
    bool operator==(const VoiceoverResult&) const = default;
};

struct ProductAiResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> error;
    std::string mode;
    std::optional<Json> product;
    std::optional<std::string> raw;
    std::optional<Json> validationErrors;
    std::exception_ptr failure;  // what the request met when it got no answer to read
    bool operator==(const ProductAiResult&) const = default;
};

struct AiLandingPageJobStart final {
    bool success = false;
    std::string message;
    std::optional<std::string> error;
    std::optional<std::string> jobId;
    std::exception_ptr failure;  // what the request met when it got no answer to read
    bool operator==(const AiLandingPageJobStart&) const = default;
};

// "completed" (with landingPageId) and "failed" end a job; anything else means it runs.
struct AiLandingPageJobState final {
    bool success = false;
    std::string status;
    std::optional<std::string> error;
    std::optional<std::string> landingPageId;
    bool operator==(const AiLandingPageJobState&) const = default;
};

struct LogoResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> error;
    std::optional<std::string> id;  // the image-generation record that will hold the logo
    std::optional<Json> metadata;
    std::exception_ptr failure;  // what the request met when it got no answer to read
    bool operator==(const LogoResult&) const = default;
};

// A tab of a spreadsheet.
struct SheetTab final {
    std::int64_t id = 0;
    std::int64_t index = 0;
    std::string title;
    bool operator==(const SheetTab&) const = default;
};

struct EcotrackLoginTokenResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> apiToken;
    std::optional<Json> profile;
    bool operator==(const EcotrackLoginTokenResult&) const = default;
};

struct MdmExpressProvisionResult final {
    bool success = false;
    std::string message;
    std::optional<std::string> apiKey;
    std::optional<std::string> mdmStoreId;
    std::optional<std::string> mdmSellerId;
    bool operator==(const MdmExpressProvisionResult&) const = default;
};

}  // namespace selvo
