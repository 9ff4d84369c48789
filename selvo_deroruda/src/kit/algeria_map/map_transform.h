#pragma once

#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

// The view transform of the map: a 2-D scale-and-translate with the depth
// scale kept beside it, so "the current scale" is the largest of the three
// axis factors. `a * b` applies b first, as matrix products do.
struct MapTransform final {
    QTransform m;
    double z = 1;

    [[nodiscard]] static MapTransform translation(QPointF by) { return {QTransform::fromTranslate(by.x(), by.y()), 1}; }
    [[nodiscard]] static MapTransform scaling(double k) { return {QTransform::fromScale(k, k), k}; }
    [[nodiscard]] static MapTransform scaling(double a, double b, double c) { return {QTransform::fromScale(a, b), c}; }
    // Scaling by k about the point p: T(p)·S(k)·T(−p).
    [[nodiscard]] static MapTransform scalingAbout(QPointF p, double k)
    {
        return translation(p) * scaling(k) * translation(-p);
    }

    [[nodiscard]] double scale() const
    {
        return std::max({std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()), std::abs(z)});
    }
    [[nodiscard]] bool isIdentity() const { return m.isIdentity() && z == 1; }
    [[nodiscard]] double determinant() const { return m.determinant() * z; }
    [[nodiscard]] QPointF map(QPointF p) const { return m.map(p); }
    [[nodiscard]] QPointF unmap(QPointF p) const { return m.inverted().map(p); }

    friend MapTransform operator*(const MapTransform& a, const MapTransform& b) { return {b.m * a.m, a.z * b.z}; }
    friend bool operator==(const MapTransform& a, const MapTransform& b) { return a.m == b.m && a.z == b.z; }

    // Component by component, which for scale-and-translate matrices is the
    // interpolation of scale and translation.
    [[nodiscard]] static MapTransform lerp(const MapTransform& from, const MapTransform& to, double t)
    {
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        return {QTransform(mix(from.m.m11(), to.m.m11()), mix(from.m.m12(), to.m.m12()), mix(from.m.m21(), to.m.m21()),
                           mix(from.m.m22(), to.m.m22()), mix(from.m.dx(), to.m.dx()), mix(from.m.dy(), to.m.dy())),
                mix(from.z, to.z)};
    }
};

}  // namespace selvo::ui
