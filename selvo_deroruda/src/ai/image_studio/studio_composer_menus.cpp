#include "selvo_deroruda/src/ai/image_studio/studio_composer_menus.h"

#include "selvo/ai/image_gen_caps.h"
#include "selvo/config/ai_models_config.h"
#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/image_model_config.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include <QMenu>
#include <QPointer>

namespace selvo::ui {

namespace {

std::optional<QMap<QString, double>> resolutionCostsOf(const QWidget* context)
{
    const ConfigProvider* provider = ConfigProvider::of(context);
    const auto& config = provider ? provider->config() : nullptr;
    if (!config || !config->aiModels || !config->aiModels->resolutionCosts)
        return std::nullopt;
    QMap<QString, double> costs;
    for (const auto& [key, value] : *config->aiModels->resolutionCosts)
        costs.insert(QString::fromStdString(key), value);
    return costs;
}

}  // namespace

QString studioOutputSettingsTooltip(ImageStudioState* state, const QWidget* context)
{
    const ImageModelGenerationProfile profile = imageModelGenerationProfileFor(state->selectedModelId(), context);
    QString text = profile.showGeminiDedicatedUi ? QStringLiteral("Gemini · ") : QString();
    if (profile.supportsOutputSizeTiers)
        text += imageOutputSizeShortLabel(state->imageSize()) + QStringLiteral(" • ");
    return text + imageResolutionShortLabel(state->resolution(), context);
}

void fillStudioOutputSettingsMenu(QMenu* menu, ImageStudioState* state, const QWidget* context)
{
    menu->clear();
    const ImageModelGenerationProfile profile = imageModelGenerationProfileFor(state->selectedModelId(), context);
    ImageModelConfigController* cfg = state->ensureImageModelConfig();
    OutputSettingsMenuOptions options;
    options.imageSize = imageOutputSizeValue(state->imageSize());
    options.resolution = imageResolutionValue(state->resolution());
    options.resolutionCosts = resolutionCostsOf(context);
    if (cfg) {
        for (const std::string& value : cfg->caps().backgroundOptions)
            options.backgroundOptions << QString::fromStdString(value);
        options.background = cfg->background();
    }
    options.googleSearch = state->googleSearch();
    options.imageSearch = state->googleSearch() && state->imageSearch();
    options.showImageSize = profile.supportsOutputSizeTiers;
    options.showGrounding = profile.showGoogleGroundingUi;
    QPointer<ImageStudioState> guard(state);
    options.onImageSize = [guard](const QString& value) {
        if (guard)
            guard->setImageSize(imageOutputSizeFromValue(value).value_or(ImageOutputSize::k2));
    };
    options.onResolution = [guard](const QString& value) {
        if (guard)
            guard->setResolution(imageResolutionFromValue(value).value_or(ImageResolution::high));
    };
    options.onBackground = [guard](const QString& value) {
        if (guard)
            if (ImageModelConfigController* config = guard->ensureImageModelConfig())
                config->setBackground(value);
    };
    options.onGoogleSearch = [guard](bool on) {
        if (guard)
            guard->setGoogleSearch(on);
    };
    options.onImageSearch = [guard](bool on) {
        if (guard)
            guard->setImageSearch(on);
    };
    buildImageGenerationOutputSettingsMenuItems(menu, options);
}

}  // namespace selvo::ui
