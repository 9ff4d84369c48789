#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <QSize>

class QPainter;

namespace selvo::ui::image_editor {

// The filters of the filter page, by name; "None" first.
struct FilterPreset {
    QString name;
    std::array<float, 12> matrix;  // rows r, g, b: three factors and an offset (0..255)
};
[[nodiscard]] const std::vector<FilterPreset>& filterPresets();

// The size of the picture after its crop and quarter turns.
[[nodiscard]] QSize displayedSize(const EditDocument& document);
// `size` fitted inside `max` keeping its aspect (rounded down), never enlarged.
[[nodiscard]] QSize fitWithin(QSize size, QSize max);
// Maps picture pixels to the pixels of an output of `out` (crop, turns, flips, scale).
[[nodiscard]] QTransform pictureToOutput(const EditDocument& document, QSize out);

// The finished picture at `out`. `preview`, when given, is a smaller copy of
// the background drawn in its place (the editor's screen uses one).
[[nodiscard]] QImage renderDocument(const EditDocument& document, QSize out, const QImage* preview = nullptr);
// Paints the layers onto `target` through `pictureToTarget`.
void paintLayers(QImage& target, const QTransform& pictureToTarget, const std::vector<LayerPtr>& layers);
// Brightness, contrast, saturation and the filter in one pass, then the blur
// (`blurScale` output pixels per unit of blur).
void applyAdjustments(QImage& image, const Adjustments& adjust, double blurScale);
// A box blur of about `sigma` pixels (three passes each way).
void blurImage(QImage& image, double sigma);

// The finished picture as PNG, at most `max` keeping the aspect.
[[nodiscard]] QByteArray exportPng(const EditDocument& document, QSize max = QSize(2000, 2000));
[[nodiscard]] QByteArray encodePng(const QImage& image);

}  // namespace selvo::ui::image_editor
