#pragma once

#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"

#include <QPainterPath>

namespace selvo::ui::image_editor {

// The outline a stroke draws (in layer coordinates): the line itself for
// freehand and line modes, the shape for the others. Arrow heads are added.
[[nodiscard]] QPainterPath strokePath(const Stroke& stroke);
// Whether the mode fills its shape instead of drawing a line (pixelate, blur).
[[nodiscard]] bool isAreaMode(PaintMode mode);
// Whether the mode is drawn from a start and an end point rather than a trail.
[[nodiscard]] bool isShapeMode(PaintMode mode);
// The stroke as a dense polyline, points at most `step` apart.
[[nodiscard]] QVector<QPointF> strokePolyline(const Stroke& stroke, double step);
// What is left of a polyline after removing the points within `radius` of
// any point of `eraser`: the remaining runs of two points or more.
[[nodiscard]] std::vector<QVector<QPointF>> eraseFromPolyline(const QVector<QPointF>& polyline,
                                                              const QVector<QPointF>& eraser, double radius);

}  // namespace selvo::ui::image_editor
