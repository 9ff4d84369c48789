#include "selvo_deroruda/src/ai_kit/image_model_config.h"

#include "selvo/ai/ai_calculator.h"

namespace selvo::ui {

std::vector<AIModel> unifiedImageModels(const QObject*)
{
    return {};
}

std::vector<AIModel> unifiedTextModels(const QObject*)
{
    return {};
}

double estimateImageGenerationUserCostDzd(const QObject*, const AiCalculator&, int, const QString&, const QString&,
                                          const QString&, int, double)
{
    return 0;
}

ImageModelGenerationProfile imageModelGenerationProfileFor(const std::optional<QString>&, const QObject*)
{
    return {};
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
    return resolveImageGenCaps(std::nullopt, m_modelId.toStdString());
}

void ImageModelConfigController::setModelId(const QString& modelId)
{
    m_modelId = modelId.trimmed();
    emit changed();
}

void ImageModelConfigController::attachContext(const QObject* context)
{
    m_context = context;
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
    return 0;
}

Json ImageModelConfigController::buildGenerateExtras() const
{
    return Json::object();
}

void ImageModelConfigController::clamp() {}

}  // namespace selvo::ui
