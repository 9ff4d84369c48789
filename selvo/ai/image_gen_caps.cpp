#include "selvo/ai/image_gen_caps.h"

#include "selvo/core/ascii_text.h"
#include "selvo/core/errors.h"
#include "selvo/core/json.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string asText(const OrderedJson& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The row's "image_generation" object, or null.
const OrderedJson* imageGeneration(const ModelCatalogRow& row)
{
    if (!row.capabilities)
        return nullptr;
    const OrderedJson& capabilities = **row.capabilities;
    if (!capabilities.is_object())
        return nullptr;
    const auto found = capabilities.find("image_generation");
    if (found == capabilities.end() || !found->is_object())
        return nullptr;
    return &*found;
}

template <class Keep>
std::vector<std::string> textsOf(const OrderedJson& object, const char* key, Keep keep)
{
    std::vector<std::string> out;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_array())
        return out;
    for (const OrderedJson& item : *found) {
        std::string text = asText(item);
        if (keep(text))
            out.push_back(std::move(text));
    }
    return out;
}

bool notEmpty(const std::string& text) { return !text.empty(); }

ImageGenCaps defaultsForModel(const std::optional<ModelCatalogRow>& row, std::string_view modelId)
{
    const std::string id = lowerAscii(trimmedAscii(modelId));
    const std::string provider = row ? lowerAscii(row->providerSlug) : std::string();
    const bool gemini = provider == "google" && contains(id, "gemini")
                        && (contains(id, "flash-image") || contains(id, "pro-image"));
    ImageGenCaps caps;
    caps.aspectRatios = {"1:1", "16:9", "9:16", "4:3", "3:4", "4:5"};
    if (gemini)
        caps.aspectRatios.insert(caps.aspectRatios.end(), {"9:32", "1:8", "8:1", "1:4", "4:1"});
    caps.outputSizeTiers = {"1K", "2K", "4K"};
    caps.inputResolutionTiers = {"MEDIA_RESOLUTION_LOW", "MEDIA_RESOLUTION_MEDIUM", "MEDIA_RESOLUTION_HIGH"};
    caps.supportsGoogleSearch = gemini;
    caps.supportsImageSearch = gemini && (contains(id, "gemini-3.1-flash-image") || contains(id, "flash-image-preview"));
    caps.backgroundOptions = {"auto", "opaque"};
    if (!gemini)
        caps.backgroundOptions.emplace_back("transparent");
    return caps;
}

}  // namespace

ImageGenCaps resolveImageGenCaps(const std::optional<ModelCatalogRow>& row, std::string_view modelId)
{
    ImageGenCaps caps = defaultsForModel(row, modelId);
    const OrderedJson* gen = row ? imageGeneration(*row) : nullptr;
    if (!gen)
        return caps;

    const auto replaceIfAny = [](std::vector<std::string>& target, std::vector<std::string> found) {
        if (!found.empty())
            target = std::move(found);
    };
    replaceIfAny(caps.aspectRatios,
                 textsOf(*gen, "allowed_aspect_ratios", [](const std::string& t) { return contains(t, ":"); }));
    replaceIfAny(caps.outputSizeTiers, textsOf(*gen, "output_size_tiers", notEmpty));
    replaceIfAny(caps.inputResolutionTiers, textsOf(*gen, "input_resolution_tiers", notEmpty));

    if (const auto toggles = gen->find("toggles"); toggles != gen->end() && toggles->is_object()) {
        const auto isTrue = [&](const char* key) {
            const auto value = toggles->find(key);
            return value != toggles->end() && value->is_boolean() && value->get<bool>();
        };
        caps.supportsGoogleSearch = isTrue("google_search");
        caps.supportsImageSearch = isTrue("image_search");
    }
    if (const auto params = gen->find("params"); params != gen->end() && params->is_object()) {
        if (const auto background = params->find("background");
            background != params->end() && background->is_array())
            caps.backgroundOptions = textsOf(*params, "background", [](const std::string&) { return true; });
    }
    if (const auto addons = gen->find("pricing_addons_dzd"); addons != gen->end() && addons->is_object()) {
        if (const auto value = addons->find("transparent_background"); value != addons->end()) {
            if (!value->is_number())
                throw JsonReadError("image_generation.pricing_addons_dzd.transparent_background: expected a number");
            caps.transparentBackgroundDzd = value->get<double>();
        }
    }
    return caps;
}

std::optional<ModelCatalogRow> catalogRowForModelId(const std::optional<ModelsCatalogConfig>& catalog,
                                                    std::string_view modelId)
{
    const std::string id(trimmedAscii(modelId));
    if (id.empty() || !catalog)
        return std::nullopt;
    for (const ModelCatalogRow& row : catalog->data)
        if (row.id == id)
            return row;
    return std::nullopt;
}

std::vector<std::string> imageOutputTiersForCatalogRow(const ModelCatalogRow& row)
{
    const OrderedJson* gen = imageGeneration(row);
    if (!gen)
        return {};
    return textsOf(*gen, "output_size_tiers", [](const std::string& t) { return t == "1K" || t == "2K" || t == "4K"; });
}

bool modelIdSupportsImageOutputTiers(std::string_view modelId, const std::optional<ModelCatalogRow>& row)
{
    if (row)
        return !imageOutputTiersForCatalogRow(*row).empty();
    const std::string id = lowerAscii(trimmedAscii(modelId));
    for (const char* part : {"gemini-3.1-flash-image", "gemini-3-pro-image", "gemini-2.5-flash-image",
                             "gemini-2.5-pro-image", "gpt-5.4-image", "gpt-image-"})
        if (contains(id, part))
            return true;
    return id.starts_with("gpt-image");
}

double featureAddonsDzd(const ImageGenCaps& caps, std::string_view background)
{
    if (lowerAscii(background) == "transparent" && caps.transparentBackgroundDzd > 0)
        return caps.transparentBackgroundDzd;
    return 0;
}

}  // namespace selvo
