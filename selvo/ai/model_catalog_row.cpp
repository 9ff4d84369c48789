#include "selvo/ai/model_catalog_row.h"

#include "selvo/core/model/model_impl.h"

#include <QString>

namespace selvo {

namespace {

using simdjson::dom::element;
using simdjson::dom::object;

constexpr model::Where kRoot{nullptr, ModelCatalogRow::typeName};

// The member's value, none when absent or null.
std::optional<element> member(object row, std::string_view key)
{
    element value;
    if (row[key].get(value) != simdjson::SUCCESS || value.is_null())
        return std::nullopt;
    return value;
}

std::optional<element> memberOr(object row, std::string_view key, std::string_view alternative)
{
    if (auto value = member(row, key))
        return value;
    return member(row, alternative);
}

std::optional<std::string> optionalRowText(object row, std::string_view key)
{
    const auto value = member(row, key);
    if (!value)
        return std::nullopt;
    std::string_view text;
    if (value->get_string().get(text))
        model::failType(model::Where{&kRoot, key}, "text", *value);
    return std::string(text);
}

std::string trimmedRowText(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

// A string as it is, anything else as its JSON text.
std::string rowText(element value)
{
    std::string_view text;
    if (!value.get_string().get(text))
        return std::string(text);
    return Json::fromElement(value).dump();
}

std::optional<JsonMap> objectCopy(object row, std::string_view key)
{
    const auto value = member(row, key);
    if (!value || !value->is_object())
        return std::nullopt;
    return JsonMap(Json::fromElement(*value));
}

// A non-empty modality list under the key or its camel-case twin, as texts.
std::optional<Json> modalities(object row, std::string_view key, std::string_view alternative)
{
    const auto value = memberOr(row, key, alternative);
    simdjson::dom::array items;
    if (!value || value->get_array().get(items) || items.size() == 0)
        return std::nullopt;
    OrderedJson list = OrderedJson::array();
    for (element item : items)
        list.push_back(rowText(item));
    return Json(std::move(list));
}

}  // namespace

ModelCatalogRow ModelCatalogRow::fromJson(element element)
{
    object row;
    if (element.get_object().get(row))
        model::failNotObject(typeName, element);

    ModelCatalogRow out;
    out.id = trimmedRowText(optionalRowText(row, "id").value_or(std::string()));
    if (out.id.empty())
        out.id = trimmedRowText(optionalRowText(row, "slug").value_or(std::string()));
    if (out.id.empty())
        throw JsonReadError("Model catalog row requires non-empty id or slug (OpenRouter exports use slug)");

    out.architecture = objectCopy(row, "architecture");
    using KeyPair = std::pair<std::string_view, std::string_view>;
    for (const auto& [key, alternative] :
         {KeyPair{"output_modalities", "outputModalities"}, KeyPair{"input_modalities", "inputModalities"}}) {
        if (auto list = modalities(row, key, alternative))
            out.architecture = out.architecture.value_or(JsonMap()).with(key, std::move(*list));
    }
    out.capabilities = objectCopy(row, "capabilities");
    out.pricing = objectCopy(row, "pricing");

    if (const auto deployment = memberOr(row, "azure_deployment", "azureDeployment")) {
        std::string_view text;
        if (!deployment->get_string().get(text)) {
            std::string name = trimmedRowText(std::string(text));
            if (!name.empty())
                out.azureDeployment = std::move(name);
        }
    }

    const auto providerSlug = optionalRowText(row, "provider_slug");
    if (!providerSlug)
        model::failMissing(model::Where{&kRoot, "provider_slug"});
    out.providerSlug = *providerSlug;
    out.name = optionalRowText(row, "name").value_or(out.id);
    out.description = optionalRowText(row, "description");
    return out;
}

Json ModelCatalogRow::toJson() const { return Json(model::writeModel(*this)); }
std::string ModelCatalogRow::toString() const { return model::textForm(*this); }
std::size_t ModelCatalogRow::hash() const { return model::hashModel(*this); }

List<std::string> ModelCatalogRow::outputModalities() const
{
    if (!architecture)
        return {};
    Json value = (*architecture)["output_modalities"];
    if (value.isNull())
        value = (*architecture)["outputModalities"];
    if (!value.isArray())
        return {};
    std::vector<std::string> out;
    for (const auto& item : *value)
        out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return List<std::string>(std::move(out));
}

}  // namespace selvo
