#include "selvo_deroruda/src/landing_images/landing_image_options.h"

namespace selvo::ui {

std::vector<ImageAspectRatio> imageLandingPageAspectRatiosForModel(const std::optional<QString>&, const QObject*)
{
    return {ImageAspectRatio::portrait9x32, ImageAspectRatio::landingPage, ImageAspectRatio::landingPage1x6,
            ImageAspectRatio::landingPage1x5, ImageAspectRatio::landingPage1x4, ImageAspectRatio::story,
            ImageAspectRatio::square, ImageAspectRatio::portrait3x4, ImageAspectRatio::landscape4x3,
            ImageAspectRatio::landscape16x9, ImageAspectRatio::landscape32x9};
}

ImageAspectRatio clampLandingPageAspectRatio(ImageAspectRatio ratio, const std::optional<QString>&, const QObject*)
{
    return ratio;
}

ImageLandingPageGenerationOptionsPanel::ImageLandingPageGenerationOptionsPanel(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
}

}  // namespace selvo::ui
