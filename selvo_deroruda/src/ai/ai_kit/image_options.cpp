#include "selvo_deroruda/src/ai/ai_kit/image_options.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"

#include <cmath>
#include <limits>

namespace selvo::ui {

namespace {

struct RatioRow {
    const char* label;
    double value;  // 0 for none
};

RatioRow ratioRow(ImageAspectRatio ratio)
{
    switch (ratio) {
    case ImageAspectRatio::auto_: return {"auto", 0};
    case ImageAspectRatio::square: return {"1:1", 1.0};
    case ImageAspectRatio::portrait3x4: return {"3:4", 0.75};
    case ImageAspectRatio::portrait4x5: return {"4:5", 0.8};
    case ImageAspectRatio::story: return {"9:16", 0.5625};
    case ImageAspectRatio::portrait9x32: return {"9:32", 0.28125};
    case ImageAspectRatio::landscape32x9: return {"32:9", 32.0 / 9.0};
    case ImageAspectRatio::landingPage: return {"1:8", 0.125};
    case ImageAspectRatio::landingPage1x6: return {"1:6", 1.0 / 6.0};
    case ImageAspectRatio::landingPage1x5: return {"1:5", 0.2};
    case ImageAspectRatio::landingPage8x1: return {"8:1", 8.0};
    case ImageAspectRatio::landingPage4x1: return {"4:1", 4.0};
    case ImageAspectRatio::landingPage1x4: return {"1:4", 0.25};
    case ImageAspectRatio::landscape4x3: return {"4:3", 4.0 / 3.0};
    case ImageAspectRatio::landscape16x9: return {"16:9", 16.0 / 9.0};
    }
    return {"1:1", 1.0};
}

}  // namespace

QString aspectRatioLabel(ImageAspectRatio ratio)
{
    return QString::fromLatin1(ratioRow(ratio).label);
}

std::optional<double> aspectRatioValue(ImageAspectRatio ratio)
{
    const double value = ratioRow(ratio).value;
    if (value == 0)
        return std::nullopt;
    return value;
}

std::optional<ImageAspectRatio> aspectRatioFromLabel(const QString& label)
{
    for (ImageAspectRatio ratio : kImageAspectRatios)
        if (label == QLatin1String(ratioRow(ratio).label))
            return ratio;
    return std::nullopt;
}

ImageAspectRatio findClosestAspectRatio(double ratio)
{
    ImageAspectRatio best = ImageAspectRatio::square;
    double bestDifference = std::numeric_limits<double>::infinity();
    for (ImageAspectRatio candidate : kImageAspectRatios) {
        if (candidate == ImageAspectRatio::auto_)
            continue;
        const double difference = std::abs(aspectRatioValue(candidate).value_or(1.0) - ratio);
        if (difference < bestDifference) {
            best = candidate;
            bestDifference = difference;
        }
    }
    return best;
}

QString aspectRatioDisplayName(ImageAspectRatio ratio, const QObject* context)
{
    const auto& words = aiKitTranslations(context).app().aiImageStudio().aspectRatios();
    switch (ratio) {
    case ImageAspectRatio::auto_: return words.automatic();
    case ImageAspectRatio::square: return words.square();
    case ImageAspectRatio::portrait3x4: return words.portrait() + QStringLiteral(" (3:4)");
    case ImageAspectRatio::portrait4x5: return words.portrait() + QStringLiteral(" (4:5)");
    case ImageAspectRatio::story: return words.story();
    case ImageAspectRatio::landingPage: return words.landingPage() + QStringLiteral(" (1:8)");
    case ImageAspectRatio::landingPage8x1: return words.landingPage() + QStringLiteral(" (8:1)");
    case ImageAspectRatio::landingPage4x1: return words.landingPage() + QStringLiteral(" (4:1)");
    case ImageAspectRatio::landingPage1x4: return words.landingPage() + QStringLiteral(" (1:4)");
    case ImageAspectRatio::landscape4x3: return words.landscape() + QStringLiteral(" (4:3)");
    case ImageAspectRatio::landscape16x9: return words.landscape() + QStringLiteral(" (16:9)");
    default: return aspectRatioLabel(ratio);
    }
}

QString imageOutputSizeValue(ImageOutputSize size)
{
    switch (size) {
    case ImageOutputSize::k1: return QStringLiteral("1K");
    case ImageOutputSize::k2: return QStringLiteral("2K");
    case ImageOutputSize::k4: return QStringLiteral("4K");
    }
    return QStringLiteral("2K");
}

std::optional<ImageOutputSize> imageOutputSizeFromValue(const QString& value)
{
    for (ImageOutputSize size : {ImageOutputSize::k1, ImageOutputSize::k2, ImageOutputSize::k4})
        if (imageOutputSizeValue(size) == value)
            return size;
    return std::nullopt;
}

QString imageResolutionValue(ImageResolution resolution)
{
    switch (resolution) {
    case ImageResolution::low: return QStringLiteral("MEDIA_RESOLUTION_LOW");
    case ImageResolution::medium: return QStringLiteral("MEDIA_RESOLUTION_MEDIUM");
    case ImageResolution::high: return QStringLiteral("MEDIA_RESOLUTION_HIGH");
    }
    return QStringLiteral("MEDIA_RESOLUTION_HIGH");
}

std::optional<ImageResolution> imageResolutionFromValue(const QString& value)
{
    for (ImageResolution resolution : {ImageResolution::low, ImageResolution::medium, ImageResolution::high})
        if (imageResolutionValue(resolution) == value)
            return resolution;
    return std::nullopt;
}

}  // namespace selvo::ui
