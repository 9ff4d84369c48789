#include "selvo_deroruda/src/catalogue/landing_images/landing_panel_plan.h"

#include "selvo_deroruda/src/catalogue/landing_images/landing_image_options.h"

#include <algorithm>
#include <array>

namespace selvo::ui::landing_images {

namespace {

constexpr std::array<const char*, 14> kGeminiApiAspects = {"1:1", "1:4", "1:8", "2:3",  "3:2", "3:4",  "4:1",
                                                           "4:3", "4:5", "5:4", "8:1", "9:16", "16:9", "21:9"};

std::optional<QString> pickModel(const std::vector<AIModel>& models, const std::optional<QString>& wanted)
{
    if (models.empty())
        return std::nullopt;
    const bool held = wanted && std::any_of(models.begin(), models.end(), [&](const AIModel& model) {
                          return QString::fromStdString(model.id) == *wanted;
                      });
    return held ? *wanted : QString::fromStdString(models.front().id);
}

}  // namespace

LandingPanelPlan LandingPanelPlan::from(const QObject* context, std::vector<AIModel> imageModels,
                                        std::vector<AIModel> textModels, const std::optional<QString>& imageModelId,
                                        const std::optional<QString>& textModelId)
{
    LandingPanelPlan plan;
    plan.imageModels = std::move(imageModels);
    plan.textModels = std::move(textModels);
    plan.imageModelId = pickModel(plan.imageModels, imageModelId);
    plan.textModelId = pickModel(plan.textModels, textModelId);
    if (plan.imageModelId)
        plan.model = lookUpLandingModel(*plan.imageModelId, context);
    plan.profile = imageModelGenerationProfileFor(plan.imageModelId, context);
    return plan;
}

LandingPanelPlan LandingPanelPlan::from(const QObject* context, const std::optional<QString>& imageModelId,
                                        const std::optional<QString>& textModelId)
{
    return from(context, unifiedImageModels(context), unifiedTextModels(context), imageModelId, textModelId);
}

bool LandingPanelPlan::isGeminiImageRow() const
{
    return model.googleProvider && model.row && !model.row->id.empty();
}

bool LandingPanelPlan::geminiClampLikely() const
{
    if (!isGeminiImageRow() || !model.caps)
        return false;
    const std::vector<std::string>& allowed = model.caps->aspectRatios;
    return std::any_of(allowed.begin(), allowed.end(), [](const std::string& value) {
        return std::find(kGeminiApiAspects.begin(), kGeminiApiAspects.end(), value) == kGeminiApiAspects.end();
    });
}

QStringList LandingPanelPlan::supportedAspects(const QObject* context) const
{
    QStringList values;
    if (!imageModelId)
        return values;
    if (model.caps && !model.caps->aspectRatios.empty()) {
        for (const std::string& value : model.caps->aspectRatios)
            values << QString::fromStdString(value);
        return values;
    }
    for (ImageAspectRatio ratio : imageLandingPageAspectRatiosForModel(imageModelId, context))
        values << aspectRatioLabel(ratio);
    return values;
}

QStringList LandingPanelPlan::imageSizes() const
{
    QStringList sizes;
    for (ImageOutputSize size : {ImageOutputSize::k1, ImageOutputSize::k2, ImageOutputSize::k4}) {
        const std::string value = imageOutputSizeValue(size).toStdString();
        const auto& tiers = model.caps ? model.caps->outputSizeTiers : std::vector<std::string>{};
        if (tiers.empty() || std::find(tiers.begin(), tiers.end(), value) != tiers.end())
            sizes << QString::fromStdString(value);
    }
    return sizes;
}

}  // namespace selvo::ui::landing_images
