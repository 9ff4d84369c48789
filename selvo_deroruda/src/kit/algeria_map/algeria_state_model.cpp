#include "selvo_deroruda/src/kit/algeria_map/algeria_state_model.h"

#include "selvo/core/model/model_impl.h"

#include <QDebug>
#include <QLoggingCategory>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcMapData, "selvo.ui.map")

using simdjson::dom::element;
using simdjson::dom::element_type;

// A named copy: a range over `get_array().value_unsafe()` would outlive its result.
simdjson::dom::array arrayOf(element e)
{
    simdjson::dom::array array;
    if (e.get_array().get(array) != simdjson::SUCCESS)
        throw JsonReadError("expected an array");
    return array;
}

bool isArray(element e)
{
    return e.type() == element_type::ARRAY;
}

bool isNumber(element e)
{
    const auto type = e.type();
    return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

double coordinateOf(element e)
{
    if (!isNumber(e))
        throw JsonReadError("a coordinate must be a number");
    return e.get_double().value_unsafe();
}

// An array of at least two entries gives (entry 0, entry 1); anything else (0, 0).
Point positionFrom(element e)
{
    if (!isArray(e))
        return {};
    const simdjson::dom::array array = arrayOf(e);
    if (array.size() < 2)
        return {};
    return Point{.longitude = coordinateOf(array.at(0).value_unsafe()),
                 .latitude = coordinateOf(array.at(1).value_unsafe())};
}

MapPolygon ringsFrom(element polygon)
{
    std::vector<Ring> rings;
    const simdjson::dom::array ringList = arrayOf(polygon);
    for (element ring : ringList) {
        std::vector<Point> points;
        if (isArray(ring)) {
            const simdjson::dom::array positions = arrayOf(ring);
            for (element position : positions)
                points.push_back(positionFrom(position));
        }
        rings.emplace_back(std::move(points));
    }
    return MapPolygon(std::move(rings));
}

// [[[x, y], ...], ...]: the first element's first element starts with a number.
bool hasPolygonShape(element coordinates)
{
    element current = coordinates;
    for (int depth = 0; depth < 3; ++depth) {
        if (!isArray(current))
            return false;
        const simdjson::dom::array array = arrayOf(current);
        if (array.size() == 0)
            return false;
        element first;
        if (array.at(0).get(first) != simdjson::SUCCESS)
            return false;
        current = first;
    }
    return isNumber(current);
}

}  // namespace

List<MapPolygon> Geometry::coordinatesFromJson(element value)
{
    if (!isArray(value))
        throw JsonReadError("coordinates must be an array");
    const simdjson::dom::array top = arrayOf(value);
    if (top.size() == 0)
        return {};
    try {
        if (hasPolygonShape(value))
            return List<MapPolygon>({ringsFrom(value)});
        std::vector<MapPolygon> polygons;
        for (element polygon : top)
            polygons.push_back(isArray(polygon) ? ringsFrom(polygon) : MapPolygon());
        return List<MapPolygon>(std::move(polygons));
    } catch (const std::exception& error) {
        qCWarning(lcMapData).noquote() << "Error parsing coordinates: " + QString::fromUtf8(error.what());
        return {};
    }
}

Point Point::fromJson(element e) { return model::readModel<Point>(e); }
Json Point::toJson() const { return Json(model::writeModel(*this)); }
std::string Point::toString() const { return model::textForm(*this); }
std::size_t Point::hash() const { return model::hashModel(*this); }

Geometry Geometry::fromJson(element e) { return model::readModel<Geometry>(e); }
Json Geometry::toJson() const { return Json(model::writeModel(*this)); }
std::string Geometry::toString() const { return model::textForm(*this); }
std::size_t Geometry::hash() const { return model::hashModel(*this); }

Properties Properties::fromJson(element e) { return model::readModel<Properties>(e); }
Json Properties::toJson() const { return Json(model::writeModel(*this)); }
std::string Properties::toString() const { return model::textForm(*this); }
std::size_t Properties::hash() const { return model::hashModel(*this); }

AlgeriaStateModel AlgeriaStateModel::fromJson(element e) { return model::readModel<AlgeriaStateModel>(e); }
Json AlgeriaStateModel::toJson() const { return Json(model::writeModel(*this)); }
std::string AlgeriaStateModel::toString() const { return model::textForm(*this); }
std::size_t AlgeriaStateModel::hash() const { return model::hashModel(*this); }

}  // namespace selvo::ui
