#pragma once

#include "selvo_deroruda/src/ai_kit/image_options.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui {

class ImageModelConfigController;

// The landing page ratios `modelId` supports, in the fixed preference order;
// never empty.
[[nodiscard]] std::vector<ImageAspectRatio> imageLandingPageAspectRatiosForModel(const std::optional<QString>& modelId,
                                                                                 const QObject* context);
// `ratio` when the model supports it, else the model's first landing ratio.
[[nodiscard]] ImageAspectRatio clampLandingPageAspectRatio(ImageAspectRatio ratio, const std::optional<QString>& modelId,
                                                           const QObject* context);

// The generation settings of a landing-page image: ratio, image and text
// models, output size and media resolution. Every change is reported at once.
class ImageLandingPageGenerationOptionsPanel final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        ImageAspectRatio aspectRatio = ImageAspectRatio::portrait9x32;
        std::function<void(ImageAspectRatio)> onAspectRatioChanged;
        std::optional<QString> imageModelId;
        std::optional<QString> textModelId;
        std::function<void(const QString&)> onImageModelChanged;
        std::function<void(const QString&)> onTextModelChanged;
        ImageOutputSize outputSize = ImageOutputSize::k2;
        ImageResolution resolution = ImageResolution::high;
        std::function<void(ImageOutputSize)> onOutputSizeChanged;
        std::function<void(ImageResolution)> onResolutionChanged;
        ImageModelConfigController* imageConfig = nullptr;
    };
    explicit ImageLandingPageGenerationOptionsPanel(Options options, QWidget* parent = nullptr);

private:
    Options m_options;
};

}  // namespace selvo::ui
