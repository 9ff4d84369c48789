#pragma once

#include <QImage>

#include <array>

namespace selvo::ui {

// The widths of three box passes that together approximate a Gaussian of
// `sigma` (each odd, at least 1).
[[nodiscard]] std::array<int, 3> gaussianBoxWidths(double sigma);

// The image blurred along its rows only, as by a Gaussian of horizontal sigma
// `sigma` and vertical sigma 0: three box passes per row, the edge pixels
// extended. Returns the image unchanged for a sigma below 0.5.
[[nodiscard]] QImage horizontalBlur(const QImage& image, double sigma);

}  // namespace selvo::ui
