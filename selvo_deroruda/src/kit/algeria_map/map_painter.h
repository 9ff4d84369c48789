#pragma once

#include "selvo_deroruda/src/kit/algeria_map/map_geometry.h"

#include <QColor>
#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace selvo::ui {

struct StateShadow final {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    bool operator==(const StateShadow&) const = default;
};

// The look of one wilaya; the outline width is in view pixels at any zoom.
struct StateStyle final {
    QColor fillColor;
    QColor borderColor;
    double borderWidth = 1;
    std::optional<StateShadow> shadow;
    bool operator==(const StateStyle&) const = default;
};

struct MapScene final {
    const std::vector<AlgeriaStateModel>* states = nullptr;
    const std::vector<ProjectedState>* projected = nullptr;
    QSizeF mapSize;
    LatLngBounds bounds;
    MapTransform transform;
    const AlgeriaStateModel* hovered = nullptr;
    const AlgeriaStateModel* selected = nullptr;
};

using StyleLookup = std::function<StateStyle(const AlgeriaStateModel&, bool isHovered, bool isSelected)>;

// Fills and outlines every wilaya in list order, drawn through the scene's transform.
void paintMapStates(QPainter& painter, const MapScene& scene, const StyleLookup& style);

// One label per wilaya large enough to hold it, in view coordinates; nothing
// below `labelMinScale`. Returns the number drawn.
int paintMapLabels(QPainter& painter, const MapScene& scene, double labelMinScale);

}  // namespace selvo::ui
