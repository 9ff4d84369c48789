#include "selvo/ai/models_catalog_config.h"

#include "selvo/core/model/model_impl.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace selvo {

namespace {

// The first of the keys whose value is not null.
Json firstPresent(const JsonMap& map, std::initializer_list<std::string_view> keys)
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

bool containsAny(const List<std::string>& list, std::initializer_list<std::string_view> wanted)
{
    return std::any_of(list.begin(), list.end(), [&](const std::string& item) {
        return std::find(wanted.begin(), wanted.end(), item) != wanted.end();
    });
}

}  // namespace

ModelsCatalogConfig ModelsCatalogConfig::fromJson(simdjson::dom::element element)
{
    return model::readModel<ModelsCatalogConfig>(element);
}
Json ModelsCatalogConfig::toJson() const { return Json(model::writeModel(*this)); }
std::string ModelsCatalogConfig::toString() const { return model::textForm(*this); }
std::size_t ModelsCatalogConfig::hash() const { return model::hashModel(*this); }

std::string ModelsCatalogConfig::canonicalModelId(std::string_view id)
{
    QString canonical = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())).trimmed().toLower();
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

OrderedMap<List<ModelCatalogRow>> ModelsCatalogConfig::modelsByProviderSlug() const
{
    std::vector<std::pair<std::string, std::vector<ModelCatalogRow>>> groups;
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
    std::vector<OrderedMap<List<ModelCatalogRow>>::Entry> entries;
    entries.reserve(groups.size());
    for (auto& [slug, rows] : groups)
        entries.emplace_back(std::move(slug), List<ModelCatalogRow>(std::move(rows)));
    return OrderedMap<List<ModelCatalogRow>>(std::move(entries));
}

bool ModelsCatalogConfig::rowSupportsImage(const ModelCatalogRow& row)
{
    const List<std::string> outputs = row.outputModalities();
    if (!outputs.empty())
        return containsAny(outputs, {"image"});
    return generatesImages(row);
}

bool ModelsCatalogConfig::rowSupportsSpeech(const ModelCatalogRow& row)
{
    const List<std::string> outputs = row.outputModalities();
    return !outputs.empty() && containsAny(outputs, {"speech", "audio"});
}

bool ModelsCatalogConfig::rowSupportsText(const ModelCatalogRow& row)
{
    const List<std::string> outputs = row.outputModalities();
    if (!outputs.empty())
        return containsAny(outputs, {"text", "transcription"});
    return !generatesImages(row) && !speaks(row);
}

}  // namespace selvo
