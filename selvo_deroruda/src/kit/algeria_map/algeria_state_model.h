#pragma once

#include "selvo/core/model/model.h"

namespace selvo::ui {

// One vertex of a wilaya outline, in degrees.
struct Point final {
    static constexpr std::string_view typeName = "Point";
    double longitude = 0;
    double latitude = 0;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("longitude", &Point::longitude, model::required);
        v("latitude", &Point::latitude, model::required);
    }

    [[nodiscard]] static Point fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Point&) const = default;
};

using Ring = List<Point>;
using MapPolygon = List<Ring>;

// The outline of one wilaya: polygons of rings, holes kept as ordinary rings.
struct Geometry final {
    static constexpr std::string_view typeName = "Geometry";
    std::string type;
    List<MapPolygon> coordinates;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &Geometry::type, model::required);
        v("coordinates", &Geometry::coordinates, model::required, model::readWith<&Geometry::coordinatesFromJson>);
    }

    // Polygon or MultiPolygon by the depth of nesting; a position that is not
    // two numbers empties the outline (logged), anything but an array fails.
    [[nodiscard]] static List<MapPolygon> coordinatesFromJson(simdjson::dom::element value);

    [[nodiscard]] static Geometry fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Geometry&) const = default;
};

// The codes and names of a wilaya; every value is text.
struct Properties final {
    static constexpr std::string_view typeName = "Properties";
    std::optional<std::string> id;
    std::optional<std::string> iso31662;
    std::optional<std::string> adminLevel;
    std::optional<std::string> altName;
    std::optional<std::string> boundary;
    std::optional<std::string> longName;
    std::optional<std::string> name;
    std::optional<std::string> ref;
    std::optional<std::string> type;
    std::optional<std::string> wikidata;
    std::optional<std::string> wikipedia;
    std::optional<std::string> nameAr;
    std::optional<std::string> nameEn;
    std::optional<std::string> nameFr;
    std::optional<std::string> population;
    std::optional<std::string> populationDate;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("@id", &Properties::id);
        v("ISO3166-2", &Properties::iso31662);
        v("admin_level", &Properties::adminLevel);
        v("alt_name", &Properties::altName);
        v("boundary", &Properties::boundary);
        v("long_name", &Properties::longName);
        v("name", &Properties::name);
        v("ref", &Properties::ref);
        v("type", &Properties::type);
        v("wikidata", &Properties::wikidata);
        v("wikipedia", &Properties::wikipedia);
        v("name:ar", &Properties::nameAr);
        v("name:en", &Properties::nameEn);
        v("name:fr", &Properties::nameFr);
        v("population", &Properties::population);
        v("population:date", &Properties::populationDate);
    }

    [[nodiscard]] static Properties fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const Properties&) const = default;
};

// One wilaya: one feature of the map asset.
struct AlgeriaStateModel final {
    static constexpr std::string_view typeName = "AlgeriaStateModel";
    std::string type;
    Geometry geometry;
    Properties properties;
    std::optional<std::string> id;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &AlgeriaStateModel::type, model::required);
        v("geometry", &AlgeriaStateModel::geometry, model::required);
        v("properties", &AlgeriaStateModel::properties, model::required);
        v("id", &AlgeriaStateModel::id);
    }

    [[nodiscard]] static AlgeriaStateModel fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const AlgeriaStateModel&) const = default;
};

}  // namespace selvo::ui
