#pragma once

#include "selvo/ai/ai_model.h"
#include "selvo/ai/image_gen_caps.h"
#include "selvo/core/json.h"

#include <QObject>
#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace selvo {
class AiCalculator;
struct AppConfig;
}

namespace selvo::ui {

// The models the remote catalogue above `context` offers (either may be empty).
[[nodiscard]] std::vector<AIModel> unifiedImageModels(const QObject* context);
[[nodiscard]] std::vector<AIModel> unifiedTextModels(const QObject* context);
// Speech models (catalogue rows outputting speech or audio, else the active
// configured voice models).
[[nodiscard]] std::vector<AIModel> unifiedVoiceModels(const QObject* context);
// The active text models that output nothing else, for code generation.
[[nodiscard]] std::vector<AIModel> textModelsForCustomComponentCodegen(const QObject* context);

// The cost calculator's configuration: the AI models section with every
// catalogue row of a new id appended, shaped like the configured model of its
// kind. {"models": []} without a configuration.
[[nodiscard]] Json mergedAiModelsConfigJsonForCalculator(const QObject* context);
[[nodiscard]] Json mergedAiModelsConfigJson(const AppConfig* config);

// One catalogue row as a model: with the configured model of its id, the
// configured prices and flags under the row's name; else priced from the row,
// then from `pattern` (a configured model chosen by the caller), then at the
// default token price.
[[nodiscard]] AIModel catalogRowToAiModel(const ModelCatalogRow& row, const AIModel* configured = nullptr,
                                          const AIModel* pattern = nullptr);

// A catalogue with at least one row is present above `context`.
[[nodiscard]] bool configHasNonEmptyModelsCatalog(const QObject* context);

// Whether the model takes the 1K/2K/4K output size tier (its catalogue row,
// matched canonically, else the known tiered ids).
[[nodiscard]] bool imageModelSupportsOutputImageSizeTier(const QObject* context, const QString& modelId);

enum class AiCatalogProviderKind { google, openai, openrouter, unknown };
// The registry kind of the provider of the model's row (matched canonically).
[[nodiscard]] AiCatalogProviderKind catalogProviderKindForModelId(const QObject* context, const QString& modelId);
// The model's row (matched canonically) outputs images.
[[nodiscard]] bool catalogRowIsImageModel(const QObject* context, const QString& modelId);
// The model accepts web and image search grounding.
[[nodiscard]] bool imageModelSupportsGoogleGroundingUi(const QString& modelId);

// The DZD price of one image generation: the size counts only for a model with
// output size tiers; reference images are read at the low, high or else
// medium attachment resolution.
[[nodiscard]] double estimateImageGenerationUserCostDzd(const QObject* context, const AiCalculator& calculator,
                                                        int attachmentCount, const QString& imageSize,
                                                        const QString& resolution, const QString& modelId,
                                                        int referenceImageCount, double featureAddonsDzd = 0);

// Which controls a screen shows for a model.
struct ImageModelGenerationProfile final {
    bool supportsOutputSizeTiers = true;
    std::set<QString> studioHiddenAspectRatios;
    std::set<QString> landingPageHiddenAspectRatios;
    bool showGeminiDedicatedUi = false;
    bool showGoogleGroundingUi = false;
};

[[nodiscard]] ImageModelGenerationProfile imageModelGenerationProfileFor(const std::optional<QString>& modelId,
                                                                         const QObject* context);

// One model's image options, kept inside what the model accepts.
class ImageModelConfigController final : public QObject {
    Q_OBJECT
public:
    ImageModelConfigController(const QObject* context, QString modelId, QString aspectRatio, QString imageSize,
                               QString resolution, bool googleSearch = false, bool imageSearch = false,
                               QObject* parent = nullptr);

    [[nodiscard]] const QString& modelId() const { return m_modelId; }
    [[nodiscard]] const QString& aspectRatioLabel() const { return m_aspectRatio; }
    [[nodiscard]] const QString& imageSize() const { return m_imageSize; }
    [[nodiscard]] const QString& resolution() const { return m_resolution; }
    [[nodiscard]] const std::optional<QString>& background() const { return m_background; }
    [[nodiscard]] bool googleSearch() const { return m_googleSearch; }
    [[nodiscard]] bool imageSearch() const { return m_imageSearch; }
    [[nodiscard]] ImageGenCaps caps() const;

    void setModelId(const QString& modelId);
    void attachContext(const QObject* context);
    void setAspectRatioLabel(const QString& value);
    void setImageSize(const QString& value);
    void setResolution(const QString& value);
    void setBackground(const QString& value);
    void setGoogleSearch(bool on);
    void setImageSearch(bool on);

    [[nodiscard]] double addonEstimateDzd() const;
    // The generation parameters as a JSON object.
    [[nodiscard]] Json buildGenerateExtras() const;

signals:
    void changed();

private:
    void clamp();

    const QObject* m_context;
    QString m_modelId;
    QString m_aspectRatio;
    QString m_imageSize;
    QString m_resolution;
    bool m_googleSearch;
    bool m_imageSearch;
    std::optional<QString> m_background;
};

}  // namespace selvo::ui
