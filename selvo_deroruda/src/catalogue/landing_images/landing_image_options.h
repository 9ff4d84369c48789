#pragma once

#include "selvo_deroruda/src/ai/ai_kit/image_options.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;

namespace selvo::ui {

class ImageModelConfigController;

namespace landing_images {
struct LandingPanelPlan;
}

// The landing page ratios `modelId` supports, in the fixed preference order;
// never empty.
[[nodiscard]] std::vector<ImageAspectRatio> imageLandingPageAspectRatiosForModel(const std::optional<QString>& modelId,
                                                                                 const QObject* context);
// `ratio` when the model supports it, else the model's first landing ratio.
[[nodiscard]] ImageAspectRatio clampLandingPageAspectRatio(ImageAspectRatio ratio, const std::optional<QString>& modelId,
                                                           const QObject* context);

// The ratio drop-down of the landing image settings: the model's landing
// ratios with their shapes. A value the model does not offer shows as the
// first ratio and is reported once as that ratio (after the first frame and
// after every new set of inputs).
class ImageLandingPageAspectRatioDropdown final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        ImageAspectRatio value = ImageAspectRatio::portrait9x32;
        std::function<void(ImageAspectRatio)> onChanged;
        QString label;
        std::optional<QString> imageModelId;
    };
    explicit ImageLandingPageAspectRatioDropdown(Options options, QWidget* parent = nullptr);
    void setOptions(Options options);
    [[nodiscard]] QComboBox* box() const { return m_box; }
    [[nodiscard]] const std::vector<ImageAspectRatio>& offered() const { return m_offered; }

private:
    void fill();
    void scheduleSync();

    Options m_options;
    std::vector<ImageAspectRatio> m_offered;
    QComboBox* m_box;
    bool m_syncQueued = false;
};

// The generation settings of a landing-page image: ratio, image and text
// models, output size and media resolution. Every change is reported at once.
// The panel also keeps each choice it reports, so it stays in step with the
// caller without being given its inputs again.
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

    // New inputs from the caller; the panel is built again.
    void setOptions(Options options);
    [[nodiscard]] const Options& options() const { return m_options; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render();
    void scheduleRender();
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildLayoutSection(const landing_images::LandingPanelPlan& plan);
    [[nodiscard]] QWidget* buildModelsSection(const landing_images::LandingPanelPlan& plan);
    [[nodiscard]] QWidget* buildExportSection(const landing_images::LandingPanelPlan& plan);

    Options m_options;
    bool m_renderQueued = false;
};

}  // namespace selvo::ui
