#include "selvo_deroruda/src/kit/algeria_map/map_geometry.h"

#include <algorithm>
#include <cmath>

namespace selvo::ui {

void LatLngBounds::include(const Point& point)
{
    minLat = std::min(minLat, point.latitude);
    maxLat = std::max(maxLat, point.latitude);
    minLng = std::min(minLng, point.longitude);
    maxLng = std::max(maxLng, point.longitude);
}

bool LatLngBounds::isUsable() const
{
    const double r = ratio();
    return std::isfinite(r) && r > 0;
}

LatLngBounds boundsOf(const std::vector<AlgeriaStateModel>& states)
{
    LatLngBounds bounds;
    for (const auto& state : states)
        for (const auto& polygon : state.geometry.coordinates)
            for (const auto& ring : polygon)
                for (const auto& point : ring)
                    bounds.include(point);
    return bounds;
}

QSizeF fitMapBox(QSizeF available, double ratio)
{
    if (available.height() > 0 && available.width() / available.height() > ratio)
        return {ratio * available.height(), available.height()};
    return {available.width(), available.width() / ratio};
}

QPointF projectPoint(double latitude, double longitude, QSizeF mapSize, const LatLngBounds& bounds)
{
    if (!(mapSize.width() > 0 && mapSize.height() > 0))
        return {0, 0};
    const double r = bounds.ratio();
    double spanX = 0;
    double spanY = 0;
    double left = 0;
    double top = 0;
    if (mapSize.width() / mapSize.height() > r) {
        spanY = mapSize.height() - 40;
        spanX = r * spanY;
        top = 20;
        left = (mapSize.width() - spanX) / 2;
    } else {
        spanX = mapSize.width() - 40;
        spanY = spanX / r;
        left = 20;
        top = (mapSize.height() - spanY) / 2;
    }
    return {left + (longitude - bounds.minLng) / (bounds.maxLng - bounds.minLng) * spanX,
            top + (bounds.maxLat - latitude) / (bounds.maxLat - bounds.minLat) * spanY};
}

bool isPointInPolygon(QPointF p, const QPolygonF& points)
{
    bool inside = false;
    const qsizetype n = points.size();
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
        const QPointF& a = points[i];
        const QPointF& b = points[j];
        if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}

ProjectedState projectState(const AlgeriaStateModel& state, QSizeF mapSize, const LatLngBounds& bounds)
{
    ProjectedState out;
    for (const auto& polygon : state.geometry.coordinates)
        for (const auto& ring : polygon) {
            QPolygonF points;
            points.reserve(static_cast<qsizetype>(ring.size()));
            for (const auto& point : ring)
                points.append(projectPoint(point.latitude, point.longitude, mapSize, bounds));
            const QRectF box = points.boundingRect();
            if (!points.isEmpty()) {
                out.bounds = out.hasPoints ? out.bounds.united(box) : box;
                out.hasPoints = true;
            }
            out.ringBounds.push_back(box);
            out.rings.push_back(std::move(points));
        }
    return out;
}

std::optional<std::size_t> findStateAt(const std::vector<ProjectedState>& states, QPointF p)
{
    auto holds = [p](const QRectF& box) {
        return p.x() >= box.left() && p.x() <= box.right() && p.y() >= box.top() && p.y() <= box.bottom();
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        const ProjectedState& state = states[i];
        if (!state.hasPoints || !holds(state.bounds))
            continue;
        for (std::size_t r = 0; r < state.rings.size(); ++r)
            if (holds(state.ringBounds[r]) && isPointInPolygon(p, state.rings[r]))
                return i;
    }
    return std::nullopt;
}

const AlgeriaStateModel* findStateByCode(const std::vector<AlgeriaStateModel>& states, const QString& code)
{
    const std::string wanted = code.toStdString();
    const std::string padded = "0" + wanted;
    for (const auto& state : states) {
        const Properties& p = state.properties;
        const std::string ref = p.ref.value_or("");
        if (ref == wanted || ref == padded || p.nameEn.value_or("") == wanted || p.name.value_or("") == wanted)
            return &state;
    }
    return nullptr;
}

std::optional<double> zoomInFactor(double s, ScaleLimits limits)
{
    if (s >= limits.max)
        return std::nullopt;
    return s > 8 ? 1.1 : 1.2;
}

std::optional<double> zoomOutFactor(double s, ScaleLimits limits)
{
    if (s <= limits.min)
        return std::nullopt;
    return s < 0.6 ? 1 / 1.1 : 1 / 1.2;
}

double clampedFactor(double s, double k, ScaleLimits limits)
{
    return std::clamp(s * k, limits.min, limits.max) / s;
}

std::optional<double> doubleTapFactor(double s, ScaleLimits limits)
{
    if (s >= limits.max)
        return std::nullopt;
    return std::min(2 * s, limits.max) / s;
}

std::optional<MapTransform> zoomToBounds(QSizeF mapSize, QRectF b, ScaleLimits limits)
{
    if (!(mapSize.width() > 0 && mapSize.height() > 0) || !(b.width() > 0) || !(b.height() > 0))
        return std::nullopt;
    const double w = mapSize.width();
    const double h = mapSize.height();
    const double margin = std::min(w, h) * 0.1 * 2;
    const double scale = std::clamp(std::min((w - margin) / b.width(), (h - margin) / b.height()), limits.min, limits.max);
    const QPointF c = b.center();
    return MapTransform::translation({w / 2 - c.x() * scale, h / 2 - c.y() * scale}) *
           MapTransform::scaling(scale, scale, 1);
}

QString labelTextOf(const Properties& p)
{
    for (const auto* candidate : {&p.nameAr, &p.name, &p.nameEn, &p.ref})
        if (candidate->has_value()) {
            const QString text = QString::fromStdString(**candidate);
            return text == QLatin1String("Unknown") ? QString() : text;
        }
    return {};
}

bool labelFitsIn(QRectF viewBounds, const QString& text)
{
    return viewBounds.width() >= text.size() * kLabelCharWidth + 16 && viewBounds.height() >= kLabelHeight + 16;
}

QPointF stateCentroid(const AlgeriaStateModel& state, QSizeF mapSize, const LatLngBounds& bounds)
{
    double lat = 0;
    double lng = 0;
    std::size_t count = 0;
    for (const auto& polygon : state.geometry.coordinates)
        for (const auto& ring : polygon)
            for (const auto& point : ring) {
                lat += point.latitude;
                lng += point.longitude;
                ++count;
            }
    if (count == 0)
        return {0, 0};
    return projectPoint(lat / double(count), lng / double(count), mapSize, bounds);
}

}  // namespace selvo::ui
