#pragma once

#include "selvo_deroruda/src/kit/algeria_map/algeria_state_model.h"
#include "selvo_deroruda/src/kit/algeria_map/map_transform.h"

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace selvo::ui {

// The spread of every outline point, in degrees; only ever narrowed.
struct LatLngBounds final {
    double minLat = std::numeric_limits<double>::infinity();
    double maxLat = -std::numeric_limits<double>::infinity();
    double minLng = std::numeric_limits<double>::infinity();
    double maxLng = -std::numeric_limits<double>::infinity();

    void include(const Point& point);
    // Width over height; NaN, infinite or not above zero when degenerate.
    [[nodiscard]] double ratio() const { return (maxLng - minLng) / (maxLat - minLat); }
    [[nodiscard]] bool isUsable() const;
};

[[nodiscard]] LatLngBounds boundsOf(const std::vector<AlgeriaStateModel>& states);

// The map box fitted into the available area for the bounds' ratio.
[[nodiscard]] QSizeF fitMapBox(QSizeF available, double ratio);

// Equirectangular projection into a map box with a 20 px margin on the
// limiting axis, centred on the other.
[[nodiscard]] QPointF projectPoint(double latitude, double longitude, QSizeF mapSize, const LatLngBounds& bounds);

// Even-odd ray casting.
[[nodiscard]] bool isPointInPolygon(QPointF p, const QPolygonF& points);

// A wilaya's rings projected into map coordinates, with their bounds.
struct ProjectedState final {
    std::vector<QPolygonF> rings;
    std::vector<QRectF> ringBounds;
    QRectF bounds;
    bool hasPoints = false;
};
[[nodiscard]] ProjectedState projectState(const AlgeriaStateModel& state, QSizeF mapSize, const LatLngBounds& bounds);

// The first wilaya with a ring holding p (map coordinates); bounding boxes first.
[[nodiscard]] std::optional<std::size_t> findStateAt(const std::vector<ProjectedState>& states, QPointF p);

// The first wilaya whose ref, "0" + ref, English name or name equals `code`.
[[nodiscard]] const AlgeriaStateModel* findStateByCode(const std::vector<AlgeriaStateModel>& states,
                                                       const QString& code);

// --- zoom steps ---
struct ScaleLimits final {
    double min = 0.5;
    double max = 10;
};
// The factor of a zoom button press at scale s, or none when it only bounces.
[[nodiscard]] std::optional<double> zoomInFactor(double s, ScaleLimits limits);
[[nodiscard]] std::optional<double> zoomOutFactor(double s, ScaleLimits limits);
// The factor that brings s·k inside the limits.
[[nodiscard]] double clampedFactor(double s, double k, ScaleLimits limits);
// The factor of a double tap at scale s, or none at the largest scale.
[[nodiscard]] std::optional<double> doubleTapFactor(double s, ScaleLimits limits);
// The transform that centres the wilaya's bounds with a 10 % margin; none for
// an empty map box or bounds without area.
[[nodiscard]] std::optional<MapTransform> zoomToBounds(QSizeF mapSize, QRectF bounds, ScaleLimits limits);

// --- labels ---
inline constexpr double kLabelCharWidth = 6.5;
inline constexpr double kLabelHeight = 12;
// nameAr, name, nameEn, ref, else "Unknown"; empty when no label is drawn.
[[nodiscard]] QString labelTextOf(const Properties& properties);
[[nodiscard]] bool labelFitsIn(QRectF viewBounds, const QString& text);
// The mean of every point (closing points included), projected; (0, 0) without points.
[[nodiscard]] QPointF stateCentroid(const AlgeriaStateModel& state, QSizeF mapSize, const LatLngBounds& bounds);

}  // namespace selvo::ui
