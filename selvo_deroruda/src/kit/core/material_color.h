#pragma once

#include <QRgb>

namespace selvo::ui::color {

// Hue, chroma and tone of a colour in the CAM16 / L* space that tonal
// palettes are built in.
struct Hct {
    double hue = 0;
    double chroma = 0;
    double tone = 0;
};

[[nodiscard]] Hct hctFromArgb(QRgb argb);
// The opaque colour with this hue and tone whose chroma comes closest to the
// asked one without leaving the sRGB gamut.
[[nodiscard]] QRgb argbFromHct(double hue, double chroma, double tone);
[[nodiscard]] double lstarFromArgb(QRgb argb);

// One tone of the palette of a hue and chroma (tones 0..100).
[[nodiscard]] inline QRgb tone(double hue, double chroma, double t)
{
    return argbFromHct(hue, chroma, t);
}

// Relative luminance of sRGB (alpha ignored), 0..1.
[[nodiscard]] double relativeLuminance(QRgb argb);

}  // namespace selvo::ui::color
