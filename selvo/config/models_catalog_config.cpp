#include "selvo/config/models_catalog_config.h"

#include "selvo/config/config_reader.h"
#include "selvo/config/feature_rules.h"

#include <nlohmann/json.hpp>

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

}  // namespace selvo
