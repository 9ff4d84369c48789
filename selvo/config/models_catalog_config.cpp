#include "selvo/config/models_catalog_config.h"

#include "selvo/config/config_reader.h"
#include "selvo/config/feature_rules.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace selvo {

using namespace config_detail;

namespace {

std::string trimmedText(std::string_view text)
{
    return trimRuleSpace(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).toString().toStdString();
}

std::string trimmedOrEmpty(const std::optional<std::string>& text) { return text ? trimmedText(*text) : std::string(); }

// The first of the keys that is present and not null.
std::optional<element> either(const ObjectReader& r, std::string_view first, std::string_view second)
{
    if (auto value = r.get(first))
        return value;
    return r.get(second);
}

std::optional<Json> copiedObject(const ObjectReader& r, std::string_view key)
{
    auto value = r.get(key);
    if (!value || value->type() != element_type::OBJECT)
        return std::nullopt;
    return Json::fromElement(*value);
}

void mergeModalities(std::optional<Json>& architecture, std::optional<element> list, const char* key)
{
    if (!list || list->type() != element_type::ARRAY)
        return;
    simdjson::dom::array array = list->get_array().value_unsafe();
    if (array.size() == 0)
        return;
    OrderedJson texts = OrderedJson::array();
    for (element item : array)
        texts.push_back(item.type() == element_type::STRING ? std::string(item.get_string().value_unsafe())
                                                             : Json::fromElement(item).dump());
    architecture = (architecture ? *architecture : Json::object()).with(key, Json(std::move(texts)));
}

// The first of the keys whose value is not null.
Json firstPresent(const Json& map, std::initializer_list<std::string_view> keys)
{
    for (const std::string_view key : keys) {
        Json value = map[key];
        if (!value.isNull())
            return value;
    }
    return {};
}

bool nonEmptyObject(const Json& value) { return value.isObject() && value.size() > 0; }

bool generatesImages(const ModelCatalogRow& row)
{
    return row.capabilities && nonEmptyObject(firstPresent(*row.capabilities, {"image_generation", "imageGeneration"}));
}

bool speaks(const ModelCatalogRow& row)
{
    return row.capabilities && nonEmptyObject(firstPresent(*row.capabilities, {"speech", "tts", "audio"}));
}

bool containsAny(const std::vector<std::string>& list, std::initializer_list<std::string_view> wanted)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) {
        return std::find(wanted.begin(), wanted.end(), item) != wanted.end();
    });
}

}  // namespace

ProviderRegistryRow ProviderRegistryRow::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.text("slug"), r.text("kind"), r.text("baseUrl"), r.optText("displayName"), r.optText("name")};
}

Json ProviderRegistryRow::toJson() const
{
    OrderedJson out{{"slug", text(slug)}, {"kind", text(kind)}, {"baseUrl", text(baseUrl)}};
    putIfPresent(out, "displayName", displayName);
    putIfPresent(out, "name", name);
    return out;
}

ModelCatalogRow ModelCatalogRow::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    ModelCatalogRow row;
    row.id = trimmedOrEmpty(r.optText("id"));
    if (row.id.empty())
        row.id = trimmedOrEmpty(r.optText("slug"));
    if (row.id.empty())
        throw JsonReadError("Model catalog row requires non-empty id or slug (OpenRouter exports use slug)");
    row.architecture = copiedObject(r, "architecture");
    mergeModalities(row.architecture, either(r, "output_modalities", "outputModalities"), "output_modalities");
    mergeModalities(row.architecture, either(r, "input_modalities", "inputModalities"), "input_modalities");
    row.capabilities = copiedObject(r, "capabilities");
    row.pricing = copiedObject(r, "pricing");
    if (auto deployment = either(r, "azure_deployment", "azureDeployment");
        deployment && deployment->type() == element_type::STRING) {
        const std::string name = trimmedText(deployment->get_string().value_unsafe());
        if (!name.empty())
            row.azureDeployment = name;
    }
    row.providerSlug = r.text("provider_slug");
    row.name = r.optText("name").value_or(row.id);
    row.description = r.optText("description");
    return row;
}

Json ModelCatalogRow::toJson() const
{
    OrderedJson out{{"id", text(id)}, {"provider_slug", text(providerSlug)}, {"name", text(name)}};
    putIfPresent(out, "description", description);
    putIfPresent(out, "architecture", architecture);
    putIfPresent(out, "capabilities", capabilities);
    putIfPresent(out, "pricing", pricing);
    putIfPresent(out, "azure_deployment", azureDeployment);
    return out;
}

ModelsCatalogConfig ModelsCatalogConfig::fromJson(simdjson::dom::element json, const std::string& path)
{
    const ObjectReader r(json, path);
    return {r.listOrEmpty("providers", [](element e, const std::string& p) { return ProviderRegistryRow::fromJson(e, p); }),
            r.listOrEmpty("data", [](element e, const std::string& p) { return ModelCatalogRow::fromJson(e, p); })};
}

Json ModelsCatalogConfig::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const auto& provider : providers)
        list.push_back(*provider.toJson());
    OrderedJson rows = OrderedJson::array();
    for (const auto& row : data)
        rows.push_back(*row.toJson());
    return OrderedJson{{"providers", std::move(list)}, {"data", std::move(rows)}};
}

std::vector<std::string> ModelCatalogRow::outputModalities() const
{
    if (!architecture)
        return {};
    const Json value = firstPresent(*architecture, {"output_modalities", "outputModalities"});
    if (!value.isArray())
        return {};
    std::vector<std::string> out;
    for (const auto& item : *value)
        out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return out;
}

std::string ModelsCatalogConfig::canonicalModelId(std::string_view id)
{
    QString canonical = QString::fromStdString(trimmedText(id)).toLower();
    if (canonical.startsWith(QLatin1String("models/")))
        canonical.remove(0, 7);
    return canonical.toStdString();
}

std::optional<ModelCatalogRow> ModelsCatalogConfig::modelById(std::string_view id) const
{
    const std::string wanted = canonicalModelId(id);
    for (const ModelCatalogRow& row : data)
        if (canonicalModelId(row.id) == wanted)
            return row;
    return std::nullopt;
}

OrderedMap<std::vector<ModelCatalogRow>> ModelsCatalogConfig::modelsByProviderSlug() const
{
    std::vector<OrderedMap<std::vector<ModelCatalogRow>>::Entry> groups;
    const auto groupOf = [&](const std::string& slug) -> std::vector<ModelCatalogRow>& {
        for (auto& [key, rows] : groups)
            if (key == slug)
                return rows;
        return groups.emplace_back(slug, std::vector<ModelCatalogRow>{}).second;
    };
    for (const ProviderRegistryRow& provider : providers)
        groupOf(provider.slug);
    for (const ModelCatalogRow& row : data)
        groupOf(row.providerSlug).push_back(row);
    return OrderedMap<std::vector<ModelCatalogRow>>(std::move(groups));
}

bool ModelsCatalogConfig::rowSupportsImage(const ModelCatalogRow& row)
{
    const std::vector<std::string> outputs = row.outputModalities();
    if (!outputs.empty())
        return containsAny(outputs, {"image"});
    return generatesImages(row);
}

bool ModelsCatalogConfig::rowSupportsSpeech(const ModelCatalogRow& row)
{
    return containsAny(row.outputModalities(), {"speech", "audio"});
}

bool ModelsCatalogConfig::rowSupportsText(const ModelCatalogRow& row)
{
    const std::vector<std::string> outputs = row.outputModalities();
    if (!outputs.empty())
        return containsAny(outputs, {"text", "transcription"});
    return !generatesImages(row) && !speaks(row);
}

}  // namespace selvo
