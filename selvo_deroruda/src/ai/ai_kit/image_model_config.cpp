#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"

#include "selvo/ai/ai_calculator.h"
#include "selvo/config/app_config.h"
#include "selvo/core/errors.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

Q_LOGGING_CATEGORY(lcImageModelConfig, "selvo.ui.aiKit")

namespace selvo::ui {

namespace {

std::shared_ptr<const AppConfig> remoteConfigOf(const QObject* context)
{
    const ConfigProvider* provider = context ? ConfigProvider::of(context) : nullptr;
    return provider ? provider->config() : nullptr;
}

const ModelsCatalogConfig* catalogOf(const AppConfig* config)
{
    return config && config->models ? &*config->models : nullptr;
}

std::optional<ModelsCatalogConfig> catalogCopyOf(const AppConfig* config)
{
    if (const ModelsCatalogConfig* catalog = catalogOf(config))
        return *catalog;
    return std::nullopt;
}

std::vector<AIModel> configuredModelsOf(const AppConfig* config)
{
    return config && config->aiModels ? config->aiModels->models : std::vector<AIModel>{};
}

bool holds(const List<std::string>& texts, std::initializer_list<std::string_view> wanted)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& text) {
        return std::find(wanted.begin(), wanted.end(), text) != wanted.end();
    });
}

// A number as it stands, any other value read from its text; only values above 0.
std::optional<double> positiveDouble(const OrderedJson& value)
{
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else {
        bool ok = false;
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        number = QString::fromStdString(text).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(number) || number <= 0)
        return std::nullopt;
    return number;
}

// Any value read from its text; 0 when absent or unreadable.
double textDouble(const Json& value)
{
    if (value.isNull())
        return 0;
    if (value.isNumber())
        return value->get<double>();
    bool ok = false;
    const std::string text = value.isString() ? value->get<std::string>() : value.dump();
    const double number = QString::fromStdString(text).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

Json pricingEntry(const ModelCatalogRow& row, std::string_view snake, std::string_view camel)
{
    if (!row.pricing)
        return {};
    const Json first = (*row.pricing)[snake];
    return first.isNull() ? (*row.pricing)[camel] : first;
}

std::optional<double> imageOutputUsdOf(const ModelCatalogRow& row)
{
    const Json value = pricingEntry(row, "image_output", "imageOutput");
    return value.isNull() ? std::nullopt : positiveDouble(*value);
}

std::vector<std::pair<std::string, double>> imageOutputPerSizeUsdOf(const ModelCatalogRow& row)
{
    std::vector<std::pair<std::string, double>> out;
    const Json map = pricingEntry(row, "image_output_per_size_usd", "imageOutputPerSizeUsd");
    if (!map.isObject())
        return out;
    for (const auto& [key, value] : map->items()) {
        if (key.empty())
            continue;
        if (const std::optional<double> price = positiveDouble(value))
            out.emplace_back(key, *price);
    }
    return out;
}

std::optional<AIModelPricing> tokenPricingOf(const ModelCatalogRow& row)
{
    if (!row.pricing)
        return std::nullopt;
    const double prompt = textDouble((*row.pricing)["prompt"]);
    const double completion = textDouble((*row.pricing)["completion"]);
    if (prompt <= 0 && completion <= 0)
        return std::nullopt;
    // The catalogue prices per token, models per million tokens.
    return AIModelPricing{.input = prompt * 1'000'000, .output = completion * 1'000'000, .unit = "tokens"};
}

std::optional<AIModelPricing> imagePricingOf(const ModelCatalogRow& row)
{
    if (!ModelsCatalogConfig::rowSupportsImage(row))
        return std::nullopt;
    std::optional<double> price = imageOutputUsdOf(row);
    if (!price) {
        const auto perSize = imageOutputPerSizeUsdOf(row);
        const auto oneK = std::find_if(perSize.begin(), perSize.end(), [](const auto& e) { return e.first == "1K"; });
        if (oneK != perSize.end())
            price = oneK->second;
        else if (!perSize.empty())
            price = perSize.front().second;
    }
    if (!price || *price <= 0)
        return std::nullopt;
    return AIModelPricing{.input = 0, .output = *price, .unit = "image"};
}

List<AIModelPricing> pricingOf(const ModelCatalogRow& row)
{
    std::vector<AIModelPricing> out;
    if (auto image = imagePricingOf(row))
        out.push_back(std::move(*image));
    if (auto tokens = tokenPricingOf(row))
        out.push_back(std::move(*tokens));
    return out;
}

List<std::string> capabilitiesOf(const ModelCatalogRow& row)
{
    std::vector<std::string> out;
    if (ModelsCatalogConfig::rowSupportsText(row))
        out.emplace_back("text");
    if (ModelsCatalogConfig::rowSupportsImage(row))
        out.emplace_back("image");
    if (ModelsCatalogConfig::rowSupportsSpeech(row)) {
        out.emplace_back("voice");
        out.emplace_back("audio");
    }
    if (out.empty())
        out.emplace_back("text");
    return out;
}

// The first active configured model that passes `test`.
template <class Test>
const AIModel* firstPattern(const std::vector<AIModel>& models, Test test)
{
    for (const AIModel& model : models)
        if (model.active && test(model))
            return &model;
    return nullptr;
}

// Configured models by id; a later duplicate replaces an earlier one.
std::map<std::string, const AIModel*> modelsById(const std::vector<AIModel>& models)
{
    std::map<std::string, const AIModel*> out;
    for (const AIModel& model : models)
        out[model.id] = &model;
    return out;
}

// The catalogue rows passing `rowTest` as models, else the active configured
// models passing `modelTest`.
// The last list built of one kind, for the configuration object it was built from
// (configurations are immutable and replaced whole).
struct ModelListCache {
    std::weak_ptr<const AppConfig> config;
    std::vector<AIModel> models;
};

template <class Build>
std::vector<AIModel> cachedModels(ModelListCache& cache, const std::shared_ptr<const AppConfig>& config, Build build)
{
    if (!config)
        return build(config);
    if (cache.config.lock() != config) {
        cache.models = build(config);
        cache.config = config;
    }
    return cache.models;
}

template <class RowTest, class ModelTest>
std::vector<AIModel> unifiedModels(const std::shared_ptr<const AppConfig>& config, RowTest rowTest,
                                   ModelTest modelTest, bool anyActivePattern = false)
{
    const std::vector<AIModel> configured = configuredModelsOf(config.get());
    const auto byId = modelsById(configured);
    const AIModel* pattern = firstPattern(configured, modelTest);
    if (!pattern && anyActivePattern)
        pattern = firstPattern(configured, [](const AIModel&) { return true; });
    std::vector<AIModel> out;
    if (const ModelsCatalogConfig* catalog = catalogOf(config.get())) {
        for (const ModelCatalogRow& row : catalog->data) {
            if (!rowTest(row))
                continue;
            const auto found = byId.find(row.id);
            out.push_back(catalogRowToAiModel(row, found == byId.end() ? nullptr : found->second, pattern));
        }
    }
    if (!out.empty())
        return out;
    for (const AIModel& model : configured)
        if (model.active && modelTest(model))
            out.push_back(model);
    return out;
}

std::optional<ModelCatalogRow> canonicalRowOf(const AppConfig* config, const QString& modelId)
{
    const ModelsCatalogConfig* catalog = catalogOf(config);
    const std::string id = modelId.trimmed().toStdString();
    if (!catalog || id.empty())
        return std::nullopt;
    return catalog->modelById(id);
}

bool isGeminiFamilyImageModel(const QString& id)
{
    const QString lower = id.toLower();
    return lower.contains(QLatin1String("image"))
           && (lower.contains(QLatin1String("gemini")) || lower.contains(QLatin1String("google/")));
}

bool containsText(const std::vector<std::string>& texts, const QString& value)
{
    return std::find(texts.begin(), texts.end(), value.toStdString()) != texts.end();
}

}  // namespace

AIModel catalogRowToAiModel(const ModelCatalogRow& row, const AIModel* configured, const AIModel* pattern)
{
    if (configured) {
        AIModel model = *configured;
        model.id = row.id;
        model.name = row.name;
        if (row.description && !row.description->empty())
            model.description = *row.description;
        return model;
    }
    AIModel model;
    model.id = row.id;
    model.name = row.name;
    model.description = row.description.value_or(std::string());
    model.capabilities = capabilitiesOf(row);
    model.pricing = pricingOf(row);
    if (model.pricing.empty())
        model.pricing = pattern ? pattern->pricing
                                : List<AIModelPricing>{AIModelPricing{.input = 0.5, .output = 3, .unit = "tokens"}};
    if (pattern) {
        model.knowledgeCutoff = pattern->knowledgeCutoff;
        model.tools = pattern->tools;
    }
    model.active = true;
    return model;
}

std::vector<AIModel> unifiedImageModels(const QObject* context)
{
    static ModelListCache cache;
    return cachedModels(cache, remoteConfigOf(context), [](const std::shared_ptr<const AppConfig>& config) {
        return unifiedModels(
            config, [](const ModelCatalogRow& row) { return ModelsCatalogConfig::rowSupportsImage(row); },
            [](const AIModel& model) { return holds(model.capabilities, {"image"}); });
    });
}

std::vector<AIModel> unifiedTextModels(const QObject* context)
{
    static ModelListCache cache;
    return cachedModels(cache, remoteConfigOf(context), [](const std::shared_ptr<const AppConfig>& config) {
        return unifiedModels(
            config, [](const ModelCatalogRow& row) { return ModelsCatalogConfig::rowSupportsText(row); },
            [](const AIModel& model) { return holds(model.capabilities, {"text"}); });
    });
}

std::vector<AIModel> unifiedVoiceModels(const QObject* context)
{
    static ModelListCache cache;
    return cachedModels(cache, remoteConfigOf(context), [](const std::shared_ptr<const AppConfig>& config) {
        return unifiedModels(
            config, [](const ModelCatalogRow& row) { return ModelsCatalogConfig::rowSupportsSpeech(row); },
            [](const AIModel& model) { return holds(model.capabilities, {"voice", "audio"}); }, true);
    });
}

std::vector<AIModel> textModelsForCustomComponentCodegen(const QObject* context)
{
    static ModelListCache cache;
    return cachedModels(cache, remoteConfigOf(context), [context](const std::shared_ptr<const AppConfig>&) {
        std::vector<AIModel> out;
        for (AIModel& model : unifiedTextModels(context))
            if (model.active && holds(model.capabilities, {"text"})
                && !holds(model.capabilities, {"image", "video", "voice", "audio"}))
                out.push_back(std::move(model));
        return out;
    });
}

Json mergedAiModelsConfigJson(const AppConfig* config)
{
    OrderedJson merged = config && config->aiModels ? config->aiModels->toJson().value() : OrderedJson::object();
    if (!merged.is_object())
        merged = OrderedJson::object();
    if (!merged.contains("models") || !merged["models"].is_array())
        merged["models"] = OrderedJson::array();
    const ModelsCatalogConfig* catalog = catalogOf(config);
    if (!catalog || catalog->data.empty())
        return Json(std::move(merged));

    OrderedJson models = merged["models"];
    std::unordered_set<std::string> seen;
    seen.reserve(models.size() + catalog->data.size());
    for (const OrderedJson& entry : models)
        if (entry.is_object() && entry.contains("id") && entry["id"].is_string())
            seen.insert(entry["id"].get<std::string>());

    const std::vector<AIModel> configured = configuredModelsOf(config);
    const AIModel* imagePattern = firstPattern(configured, [](const AIModel& m) { return holds(m.capabilities, {"image"}); });
    const AIModel* textPattern = firstPattern(configured, [](const AIModel& m) { return holds(m.capabilities, {"text"}); });
    const AIModel* voicePattern =
        firstPattern(configured, [](const AIModel& m) { return holds(m.capabilities, {"voice", "audio"}); });
    const AIModel* anyPattern = firstPattern(configured, [](const AIModel&) { return true; });
    // Each pattern's JSON is made once; rows copy it.
    std::map<const AIModel*, OrderedJson> patternJson;
    const auto jsonOf = [&](const AIModel* model) -> const OrderedJson& {
        auto found = patternJson.find(model);
        if (found == patternJson.end())
            found = patternJson.emplace(model, model->toJson().value()).first;
        return found->second;
    };

    for (const ModelCatalogRow& row : catalog->data) {
        if (!seen.insert(row.id).second)
            continue;
        const bool speech = ModelsCatalogConfig::rowSupportsSpeech(row);
        const bool image = ModelsCatalogConfig::rowSupportsImage(row);
        const AIModel* pattern = nullptr;
        if (speech)
            pattern = voicePattern;
        else if (image)
            pattern = imagePattern ? imagePattern : textPattern;
        else
            pattern = textPattern || !ModelsCatalogConfig::rowSupportsText(row) ? textPattern : imagePattern;
        if (!pattern)
            pattern = anyPattern;

        OrderedJson capabilities = OrderedJson::array();
        for (const std::string& capability : capabilitiesOf(row))
            capabilities.push_back(capability);
        OrderedJson pricing = OrderedJson::array();
        for (const AIModelPricing& price : pricingOf(row))
            pricing.push_back(price.toJson().value());

        OrderedJson entry;
        if (pattern) {
            entry = jsonOf(pattern);
            entry["id"] = row.id;
            entry["name"] = row.name;
            if (row.description && !row.description->empty())
                entry["description"] = *row.description;
            entry["capabilities"] = std::move(capabilities);
            entry["active"] = true;
            if (!pricing.empty())
                entry["pricing"] = std::move(pricing);
            if (image)
                entry.erase("localCost");
        } else {
            entry = OrderedJson::object();
            entry["id"] = row.id;
            entry["name"] = row.name;
            entry["description"] = row.description.value_or(std::string());
            entry["capabilities"] = std::move(capabilities);
            if (pricing.empty())
                pricing.push_back({{"input", 0.5}, {"output", 3.0}, {"unit", "tokens"}});
            entry["pricing"] = std::move(pricing);
        }
        if (const std::optional<double> usd = imageOutputUsdOf(row))
            entry["imageOutputUsd"] = *usd;
        const auto perSize = imageOutputPerSizeUsdOf(row);
        if (!perSize.empty()) {
            OrderedJson sizes = OrderedJson::object();
            for (const auto& [size, usd] : perSize)
                sizes[size] = usd;
            entry["imageOutputPerSizeUsd"] = std::move(sizes);
        }
        if (!pattern)
            entry["active"] = true;
        models.push_back(std::move(entry));
    }
    merged["models"] = std::move(models);
    return Json(std::move(merged));
}

Json mergedAiModelsConfigJsonForCalculator(const QObject* context)
{
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(context);
    return mergedAiModelsConfigJson(config.get());
}

bool configHasNonEmptyModelsCatalog(const QObject* context)
{
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(context);
    const ModelsCatalogConfig* catalog = catalogOf(config.get());
    return catalog && !catalog->data.empty();
}

bool imageModelSupportsOutputImageSizeTier(const QObject* context, const QString& modelId)
{
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(context);
    return modelIdSupportsImageOutputTiers(modelId.toStdString(), canonicalRowOf(config.get(), modelId));
}

AiCatalogProviderKind catalogProviderKindForModelId(const QObject* context, const QString& modelId)
{
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(context);
    const std::optional<ModelCatalogRow> row = canonicalRowOf(config.get(), modelId);
    if (!row)
        return AiCatalogProviderKind::unknown;
    for (const ProviderRegistryRow& provider : config->models->providers) {
        if (provider.slug != row->providerSlug)
            continue;
        if (provider.kind == "google")
            return AiCatalogProviderKind::google;
        if (provider.kind == "openai")
            return AiCatalogProviderKind::openai;
        if (provider.kind == "openrouter")
            return AiCatalogProviderKind::openrouter;
        return AiCatalogProviderKind::unknown;
    }
    return AiCatalogProviderKind::unknown;
}

bool catalogRowIsImageModel(const QObject* context, const QString& modelId)
{
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(context);
    const std::optional<ModelCatalogRow> row = canonicalRowOf(config.get(), modelId);
    return row && ModelsCatalogConfig::rowSupportsImage(*row);
}

bool imageModelSupportsGoogleGroundingUi(const QString& modelId)
{
    const QString id = modelId.trimmed().toLower();
    return !id.isEmpty()
           && (id.contains(QLatin1String("gemini-3.1-flash-image")) || id.contains(QLatin1String("gemini-3-pro-image")));
}

double estimateImageGenerationUserCostDzd(const QObject* context, const AiCalculator& calculator, int attachmentCount,
                                          const QString& imageSize, const QString& resolution, const QString& modelId,
                                          int referenceImageCount, double featureAddonsDzd)
{
    const bool tiers = imageModelSupportsOutputImageSizeTier(context, modelId);
    const char* attachmentResolution = resolution == QLatin1String("MEDIA_RESOLUTION_LOW")    ? "low"
                                       : resolution == QLatin1String("MEDIA_RESOLUTION_HIGH") ? "high"
                                                                                              : "medium";
    std::optional<std::string> size;
    if (tiers)
        size = imageSize.toStdString();
    return calculator
        .estimateImageGeneration(attachmentCount, size, resolution.toStdString(), modelId.toStdString(),
                                 referenceImageCount, attachmentResolution, featureAddonsDzd)
        .userCostDzd;
}

ImageModelGenerationProfile imageModelGenerationProfileFor(const std::optional<QString>& modelId,
                                                           const QObject* context)
{
    const QString id = modelId.value_or(QString()).trimmed();
    if (id.isEmpty())
        return {};
    const bool geminiStyle = (catalogProviderKindForModelId(context, id) == AiCatalogProviderKind::google
                              && catalogRowIsImageModel(context, id))
                             || isGeminiFamilyImageModel(id);
    ImageModelGenerationProfile profile;
    if (!geminiStyle) {
        profile.studioHiddenAspectRatios = {QStringLiteral("32:9"), QStringLiteral("8:1")};
        profile.landingPageHiddenAspectRatios = {QStringLiteral("32:9"), QStringLiteral("8:1"), QStringLiteral("1:8")};
    }
    profile.showGeminiDedicatedUi = geminiStyle;
    profile.showGoogleGroundingUi = imageModelSupportsGoogleGroundingUi(id) && (geminiStyle || isGeminiFamilyImageModel(id));
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(context);
    const std::optional<ModelCatalogRow> row = catalogRowForModelId(catalogCopyOf(config.get()), id.toStdString());
    profile.supportsOutputSizeTiers =
        row ? !imageOutputTiersForCatalogRow(*row).empty() : modelIdSupportsImageOutputTiers(id.toStdString());
    return profile;
}

ImageModelConfigController::ImageModelConfigController(const QObject* context, QString modelId, QString aspectRatio,
                                                       QString imageSize, QString resolution, bool googleSearch,
                                                       bool imageSearch, QObject* parent)
    : QObject(parent), m_context(context), m_modelId(modelId.trimmed()), m_aspectRatio(std::move(aspectRatio)),
      m_imageSize(std::move(imageSize)), m_resolution(std::move(resolution)), m_googleSearch(googleSearch),
      m_imageSearch(imageSearch)
{
    clamp();
}

ImageGenCaps ImageModelConfigController::caps() const
{
    const std::shared_ptr<const AppConfig> config = remoteConfigOf(m_context);
    const std::string id = m_modelId.toStdString();
    std::optional<ModelCatalogRow> row = catalogRowForModelId(catalogCopyOf(config.get()), id);
    try {
        return resolveImageGenCaps(row, id);
    } catch (const JsonReadError& error) {
        // A malformed capability entry: the provider's defaults rather than no settings at all.
        qCWarning(lcImageModelConfig) << "image capabilities of" << m_modelId << "unreadable:" << error.what();
        row->capabilities.reset();
        return resolveImageGenCaps(row, id);
    }
}

void ImageModelConfigController::setModelId(const QString& modelId)
{
    const QString id = modelId.trimmed();
    if (id == m_modelId)
        return;
    m_modelId = id;
    clamp();
    emit changed();
}

void ImageModelConfigController::attachContext(const QObject* context)
{
    m_context = context;
    clamp();
    emit changed();
}

void ImageModelConfigController::setAspectRatioLabel(const QString& value)
{
    m_aspectRatio = value;
    emit changed();
}

void ImageModelConfigController::setImageSize(const QString& value)
{
    m_imageSize = value;
    emit changed();
}

void ImageModelConfigController::setResolution(const QString& value)
{
    m_resolution = value;
    emit changed();
}

void ImageModelConfigController::setBackground(const QString& value)
{
    m_background = value;
    emit changed();
}

void ImageModelConfigController::setGoogleSearch(bool on)
{
    m_googleSearch = on;
    emit changed();
}

void ImageModelConfigController::setImageSearch(bool on)
{
    m_imageSearch = on;
    emit changed();
}

double ImageModelConfigController::addonEstimateDzd() const
{
    return featureAddonsDzd(caps(), m_background.value_or(QStringLiteral("auto")).toStdString());
}

Json ImageModelConfigController::buildGenerateExtras() const
{
    const ImageGenCaps current = caps();
    OrderedJson extras = OrderedJson::object();
    extras["aspectRatio"] = m_aspectRatio.toStdString();
    extras["imageSize"] = m_imageSize.toStdString();
    extras["resolution"] = m_resolution.toStdString();
    if (m_googleSearch && current.supportsGoogleSearch)
        extras["googleSearch"] = true;
    if (m_imageSearch && current.supportsImageSearch)
        extras["imageSearch"] = true;
    if (m_background && !m_background->isEmpty())
        extras["background"] = m_background->toStdString();
    return Json(std::move(extras));
}

void ImageModelConfigController::clamp()
{
    const ImageGenCaps current = caps();
    if (!containsText(current.aspectRatios, m_aspectRatio))
        m_aspectRatio = current.aspectRatios.empty() ? QStringLiteral("1:1")
                                                     : QString::fromStdString(current.aspectRatios.front());
    if (!current.outputSizeTiers.empty() && !containsText(current.outputSizeTiers, m_imageSize))
        m_imageSize = containsText(current.outputSizeTiers, QStringLiteral("2K"))
                          ? QStringLiteral("2K")
                          : QString::fromStdString(current.outputSizeTiers.front());
    if (!current.inputResolutionTiers.empty() && !containsText(current.inputResolutionTiers, m_resolution))
        m_resolution = containsText(current.inputResolutionTiers, QStringLiteral("MEDIA_RESOLUTION_MEDIUM"))
                           ? QStringLiteral("MEDIA_RESOLUTION_MEDIUM")
                           : QString::fromStdString(current.inputResolutionTiers.front());
    if (!current.supportsGoogleSearch)
        m_googleSearch = false;
    if (!current.supportsImageSearch)
        m_imageSearch = false;
    if (m_background && !current.backgroundOptions.empty() && !containsText(current.backgroundOptions, *m_background))
        m_background = QString::fromStdString(current.backgroundOptions.front());
}

}  // namespace selvo::ui
