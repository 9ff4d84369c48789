#include "selvo_deroruda/src/kit/core/material_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace selvo::ui::color {

namespace {

using Vec3 = std::array<double, 3>;

constexpr double kE = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;
constexpr Vec3 kWhite{95.047, 100.0, 108.883};

double linearized(int channel)
{
    const double c = channel / 255.0;
    return (c <= 0.040449936 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4)) * 100.0;
}

int delinearized(double linear)
{
    const double c = linear / 100.0;
    const double d = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return std::clamp(int(std::lround(d * 255.0)), 0, 255);
}

double labF(double t)
{
    return t > kE ? std::cbrt(t) : (kKappa * t + 16) / 116;
}

double labInvF(double ft)
{
    const double ft3 = ft * ft * ft;
    return ft3 > kE ? ft3 : (116 * ft - 16) / kKappa;
}

double yFromLstar(double lstar)
{
    return 100.0 * labInvF((lstar + 16.0) / 116.0);
}

double lstarFromY(double y)
{
    return labF(y / 100.0) * 116.0 - 16.0;
}

Vec3 xyzFromArgb(QRgb argb)
{
    const double r = linearized(qRed(argb)), g = linearized(qGreen(argb)), b = linearized(qBlue(argb));
    return {0.41233895 * r + 0.35762064 * g + 0.18051042 * b, 0.2126 * r + 0.7152 * g + 0.0722 * b,
            0.01932141 * r + 0.11916382 * g + 0.95034478 * b};
}

Vec3 linearRgbFromXyz(const Vec3& xyz)
{
    const auto [x, y, z] = xyz;
    return {3.2413774792388685 * x - 1.5376652402851851 * y - 0.49885366846268053 * z,
            -0.9691452513005321 * x + 1.8758853451067872 * y + 0.04156585616912061 * z,
            0.05562093689691305 * x - 0.20395524564742123 * y + 1.0571799111220335 * z};
}

// The default viewing conditions: sRGB white, a mid-grey background, an
// average surround.
struct Viewing {
    double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
    double alphaScale;  // the chroma's factor: (1.64 - 0.29^n)^0.73
    Vec3 rgbD;

    Viewing()
    {
        const double adapting = (200.0 / std::numbers::pi) * yFromLstar(50.0) / 100.0;
        const double rW = kWhite[0] * 0.401288 + kWhite[1] * 0.650173 + kWhite[2] * -0.051461;
        const double gW = kWhite[0] * -0.250268 + kWhite[1] * 1.204414 + kWhite[2] * 0.045854;
        const double bW = kWhite[0] * -0.002079 + kWhite[1] * 0.048952 + kWhite[2] * 0.953127;
        const double f = 0.8 + 2.0 / 10.0;
        c = 0.59 + (0.69 - 0.59) * ((f - 0.9) * 10.0);
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adapting - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        nc = f;
        rgbD = {d * (100.0 / rW) + 1.0 - d, d * (100.0 / gW) + 1.0 - d, d * (100.0 / bW) + 1.0 - d};
        const double k = 1.0 / (5.0 * adapting + 1.0);
        const double k4 = k * k * k * k;
        const double k4F = 1.0 - k4;
        fl = k4 * adapting + 0.1 * k4F * k4F * std::cbrt(5.0 * adapting);
        flRoot = std::pow(fl, 0.25);
        n = yFromLstar(50.0) / kWhite[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        Vec3 af{std::pow(fl * rgbD[0] * rW / 100.0, 0.42), std::pow(fl * rgbD[1] * gW / 100.0, 0.42),
                std::pow(fl * rgbD[2] * bW / 100.0, 0.42)};
        Vec3 a{};
        for (int i = 0; i < 3; ++i)
            a[i] = 400.0 * af[i] / (af[i] + 27.13);
        aw = (2.0 * a[0] + a[1] + 0.05 * a[2]) * nbb;
        alphaScale = std::pow(1.64 - std::pow(0.29, n), 0.73);
    }
};

const Viewing& viewing()
{
    static const Viewing v;
    return v;
}

struct Cam {
    double hue, chroma, j;
};

Cam camFromXyz(const Vec3& xyz)
{
    const Viewing& vc = viewing();
    const auto [x, y, z] = xyz;
    const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
    const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
    const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;
    auto adapt = [&](double v) {
        const double af = std::pow(vc.fl * std::abs(v) / 100.0, 0.42);
        return std::copysign(400.0 * af / (af + 27.13), v);
    };
    const double rA = adapt(vc.rgbD[0] * rC), gA = adapt(vc.rgbD[1] * gC), bA = adapt(vc.rgbD[2] * bC);
    const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
    const double b = (rA + gA - 2.0 * bA) / 9.0;
    const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
    const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;
    double hue = std::atan2(b, a) * 180.0 / std::numbers::pi;
    if (hue < 0)
        hue += 360.0;
    else if (hue >= 360.0)
        hue -= 360.0;
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    const double huePrime = hue < 20.14 ? hue + 360 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * std::numbers::pi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = vc.alphaScale * std::pow(t, 0.9);
    return {hue, alpha * std::sqrt(j / 100.0), j};
}

// What the inverse model takes from the hue alone: the solvers below try many
// lightnesses and chromas of one hue.
struct HueTerms {
    double p1, hSin, hCos;

    explicit HueTerms(double hue)
    {
        const Viewing& vc = viewing();
        const double hRad = hue * std::numbers::pi / 180.0;
        const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
        p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
        hSin = std::sin(hRad);
        hCos = std::cos(hRad);
    }
};

Vec3 xyzFromCam(double j, double chroma, const HueTerms& h)
{
    const Viewing& vc = viewing();
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / vc.alphaScale, 1.0 / 0.9);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = h.p1;
    const double p2 = ac / vc.nbb;
    const double hSin = h.hSin, hCos = h.hCos;
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos, b = gamma * hSin;
    const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
    const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
    const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
    auto unadapt = [&](double v) {
        const double base = std::max(0.0, 27.13 * std::abs(v) / (400.0 - std::abs(v)));
        return std::copysign(100.0 / vc.fl * std::pow(base, 1.0 / 0.42), v);
    };
    const double rF = unadapt(rA) / vc.rgbD[0], gF = unadapt(gA) / vc.rgbD[1], bF = unadapt(bA) / vc.rgbD[2];
    return {1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF, 0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF,
            -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF};
}

// The CAM16 lightness J at which a colour of this hue and chroma has luminance
// y: Newton steps taking y as growing with J squared (near enough: some ten
// tries where halving took forty), kept inside the bracket the tries narrow,
// halving it where a step would leave it.
double solveJ(const HueTerms& hue, double chroma, double targetY)
{
    double lo = 0, hi = 100;
    double j = std::clamp(11.0 * std::sqrt(std::max(targetY, 0.0)), 1.0, 99.0);
    for (int i = 0; i < 80; ++i) {
        const double y = xyzFromCam(j, chroma, hue)[1];
        (y < targetY ? lo : hi) = j;
        double next = y > 0 ? j - (y - targetY) * j / (2.0 * y) : (lo + hi) / 2;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2;
        const bool settled = std::abs(next - j) < 1e-11;
        j = next;
        if (settled)
            break;
    }
    return j;
}

bool inGamut(const Vec3& linear)
{
    constexpr double eps = 0.01;
    return std::all_of(linear.begin(), linear.end(), [](double c) { return c >= -eps && c <= 100.0 + eps; });
}

QRgb argbFromLinear(const Vec3& linear)
{
    return qRgb(delinearized(linear[0]), delinearized(linear[1]), delinearized(linear[2]));
}

}  // namespace

Hct hctFromArgb(QRgb argb)
{
    const Cam cam = camFromXyz(xyzFromArgb(argb));
    return {cam.hue, cam.chroma, lstarFromArgb(argb)};
}

double lstarFromArgb(QRgb argb)
{
    return lstarFromY(xyzFromArgb(argb)[1]);
}

QRgb argbFromHct(double hue, double chroma, double tone)
{
    if (tone <= 0.0001)
        return qRgb(0, 0, 0);
    if (tone >= 99.9999)
        return qRgb(255, 255, 255);
    const double targetY = yFromLstar(tone);
    const HueTerms terms(hue);
    auto attempt = [&](double c) { return linearRgbFromXyz(xyzFromCam(solveJ(terms, c, targetY), c, terms)); };
    Vec3 best = attempt(chroma);
    if (!inGamut(best)) {
        double lo = 0, hi = chroma;
        best = attempt(0);
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            const Vec3 candidate = attempt(mid);
            if (inGamut(candidate)) {
                lo = mid;
                best = candidate;
            } else {
                hi = mid;
            }
        }
    }
    return argbFromLinear(best);
}

double relativeLuminance(QRgb argb)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(argb)) + 0.7152 * channel(qGreen(argb)) + 0.0722 * channel(qBlue(argb));
}

}  // namespace selvo::ui::color
