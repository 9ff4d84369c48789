#pragma once

#include <QString>

#include <array>
#include <optional>

namespace selvo::ui {

// The option vocabulary of the image models: ratio, output size tier and the
// resolution at which reference images are read. The value texts travel to
// the platform.
enum class ImageAspectRatio {
    auto_,
    square,
    portrait3x4,
    portrait4x5,
    story,
    portrait9x32,
    landscape32x9,
    landingPage,
    landingPage1x6,
    landingPage1x5,
    landingPage8x1,
    landingPage4x1,
    landingPage1x4,
    landscape4x3,
    landscape16x9,
};

inline constexpr std::array kImageAspectRatios = {
    ImageAspectRatio::auto_,          ImageAspectRatio::square,         ImageAspectRatio::portrait3x4,
    ImageAspectRatio::portrait4x5,    ImageAspectRatio::story,          ImageAspectRatio::portrait9x32,
    ImageAspectRatio::landscape32x9,  ImageAspectRatio::landingPage,    ImageAspectRatio::landingPage1x6,
    ImageAspectRatio::landingPage1x5, ImageAspectRatio::landingPage8x1, ImageAspectRatio::landingPage4x1,
    ImageAspectRatio::landingPage1x4, ImageAspectRatio::landscape4x3,   ImageAspectRatio::landscape16x9,
};

// "1:1", "9:32", ...; `auto_` gives "auto".
[[nodiscard]] QString aspectRatioLabel(ImageAspectRatio ratio);
// Width ÷ height; none for `auto_`.
[[nodiscard]] std::optional<double> aspectRatioValue(ImageAspectRatio ratio);
// The ratio whose value text is `label` exactly.
[[nodiscard]] std::optional<ImageAspectRatio> aspectRatioFromLabel(const QString& label);
// The nearest ratio to a width ÷ height quotient (ties to the earlier value,
// `square` for a value that is not finite).
[[nodiscard]] ImageAspectRatio findClosestAspectRatio(double ratio);
// The display name in the language of `context`'s window.
[[nodiscard]] QString aspectRatioDisplayName(ImageAspectRatio ratio, const QObject* context);

enum class ImageOutputSize { k1, k2, k4 };
[[nodiscard]] QString imageOutputSizeValue(ImageOutputSize size);  // "1K", "2K", "4K"
[[nodiscard]] std::optional<ImageOutputSize> imageOutputSizeFromValue(const QString& value);

enum class ImageResolution { low, medium, high };
[[nodiscard]] QString imageResolutionValue(ImageResolution resolution);  // "MEDIA_RESOLUTION_HIGH", ...
[[nodiscard]] std::optional<ImageResolution> imageResolutionFromValue(const QString& value);

}  // namespace selvo::ui
