#include "selvo_deroruda/src/shell/stores/horizontal_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>


namespace selvo::ui {

namespace {

// A pixel as two 64-bit words with one channel in each 32-bit lane (alpha and
// green, red and blue), so one add, subtract or multiply serves two channels.
struct Spread {
    std::uint64_t ag = 0;
    std::uint64_t rb = 0;
};

constexpr std::uint64_t kLaneMask = 0x000000FF000000FFull;
constexpr std::uint64_t kLaneHalf = 0x0000800000008000ull;

inline Spread spread(std::uint32_t p)
{
    return {(std::uint64_t(p >> 24) << 32) | ((p >> 8) & 0xFF), (std::uint64_t((p >> 16) & 0xFF) << 32) | (p & 0xFF)};
}

inline std::uint32_t pack(const Spread& s)
{
    return std::uint32_t(s.ag >> 32) << 24 | std::uint32_t(s.rb >> 32) << 16 | std::uint32_t(s.ag & 0xFF) << 8
           | std::uint32_t(s.rb & 0xFF);
}

// One box pass of radius r over a spread row, the edge pixels extended. With
// `normalize` each output is the window's mean (the sums stay below 2^32 per
// lane, and so do their products with the 16.16 reciprocal, so the lanes never
// mix); without, it is the window's sum, for passes whose product of window
// widths keeps 255 × it below 2^32.
template <bool normalize>
void boxPass(const Spread* in, Spread* out, int width, int radius)
{
    const int window = 2 * radius + 1;
    [[maybe_unused]] const std::uint64_t scale = static_cast<std::uint64_t>((1u << 16) / double(window) + 0.5);
    const Spread first = in[0];
    const Spread last = in[width - 1];
    auto at = [&](int x) -> const Spread& { return x < 0 ? first : (x >= width ? last : in[x]); };
    std::uint64_t ag = 0;
    std::uint64_t rb = 0;
    for (int x = -radius; x <= radius; ++x) {
        ag += at(x).ag;
        rb += at(x).rb;
    }
    auto write = [&](int x) {
        if constexpr (normalize) {
            out[x].ag = ((ag * scale + kLaneHalf) >> 16) & kLaneMask;
            out[x].rb = ((rb * scale + kLaneHalf) >> 16) & kLaneMask;
        } else {
            out[x].ag = ag;
            out[x].rb = rb;
        }
    };
    // The edges read through `at`; the middle reads the row directly.
    const int safeFrom = std::min(width, radius + 1);
    const int safeTo = std::max(safeFrom, width - radius - 1);
    int x = 0;
    for (; x < safeFrom; ++x) {
        write(x);
        ag += at(x + radius + 1).ag - at(x - radius).ag;
        rb += at(x + radius + 1).rb - at(x - radius).rb;
    }
    for (; x < safeTo; ++x) {
        write(x);
        ag += in[x + radius + 1].ag - in[x - radius].ag;
        rb += in[x + radius + 1].rb - in[x - radius].rb;
    }
    for (; x < width; ++x) {
        write(x);
        ag += at(x + radius + 1).ag - at(x - radius).ag;
        rb += at(x + radius + 1).rb - at(x - radius).rb;
    }
}

// The blur of one row at 1/f of its width: groups of f pixels averaged, the
// short row blurred, then stretched back with linear interpolation. For a
// large sigma the stretch adds next to nothing to the spread and the passes
// run over a row f times shorter.
struct Decimated {
    int factor = 1;
    int count = 0;                  // pixels of the short row
    std::array<int, 3> boxes{};     // for the short row
    std::vector<int> from;          // per output pixel: the short pixel at or before it
    std::vector<std::uint64_t> weight;  // per output pixel: 0..256 towards the next one
    std::vector<Spread> a, b;
    std::vector<std::uint32_t> packed;  // the blurred short row, one spare pixel
};

Decimated decimate(int width, double sigma, int factor)
{
    Decimated d;
    d.factor = factor;
    d.count = (width + factor - 1) / factor;
    // The group mean is a box of width f (variance (f² − 1) / 12).
    const double rest = std::max(0.25, sigma * sigma - (factor * factor - 1) / 12.0);
    d.boxes = gaussianBoxWidths(std::sqrt(rest) / factor);
    d.from.resize(std::size_t(width));
    d.weight.resize(std::size_t(width));
    for (int x = 0; x < width; ++x) {
        const double u = std::clamp((x + 0.5) / factor - 0.5, 0.0, double(d.count - 1));
        const int i = std::min(int(u), d.count - 1);
        d.from[std::size_t(x)] = i;
        d.weight[std::size_t(x)] = std::uint64_t(std::lround((u - i) * 256));
    }
    d.a.resize(std::size_t(d.count));
    d.b.resize(std::size_t(d.count));
    d.packed.resize(std::size_t(d.count) + 1);
    return d;
}

void blurRowDecimated(const std::uint32_t* in, std::uint32_t* out, int width, Decimated& d)
{
    const int f = d.factor;
    for (int i = 0; i < d.count; ++i) {
        const int start = i * f;
        const int end = std::min(width, start + f);
        // Up to eight pixels add up in 16-bit lanes: red and blue, alpha and green.
        std::uint32_t rb = 0;
        std::uint32_t ag = 0;
        for (int x = start; x < end; ++x) {
            rb += in[x] & 0x00FF00FF;
            ag += (in[x] >> 8) & 0x00FF00FF;
        }
        const std::uint64_t scale = (std::uint64_t(1) << 16) / std::uint64_t(end - start);
        const Spread sum{(std::uint64_t(ag >> 16) << 32) | (ag & 0xFFFF), (std::uint64_t(rb >> 16) << 32) | (rb & 0xFFFF)};
        d.a[std::size_t(i)] = {((sum.ag * scale + kLaneHalf) >> 16) & kLaneMask,
                               ((sum.rb * scale + kLaneHalf) >> 16) & kLaneMask};
    }
    boxPass<true>(d.a.data(), d.b.data(), d.count, (d.boxes[0] - 1) / 2);
    boxPass<true>(d.b.data(), d.a.data(), d.count, (d.boxes[1] - 1) / 2);
    boxPass<true>(d.a.data(), d.b.data(), d.count, (d.boxes[2] - 1) / 2);
    // The short row packed again, with its last pixel repeated once.
    std::uint32_t* row = d.packed.data();
    for (int i = 0; i < d.count; ++i)
        row[i] = pack(d.b[std::size_t(i)]);
    row[d.count] = row[d.count - 1];
    for (int x = 0; x < width; ++x) {
        const std::uint32_t i = std::uint32_t(d.from[std::size_t(x)]);
        const std::uint32_t w = std::uint32_t(d.weight[std::size_t(x)]);
        const std::uint32_t p0 = row[i];
        const std::uint32_t p1 = row[i + 1];
        // Each 16-bit lane holds at most 255 × 256.
        const std::uint32_t rb =
            (((p0 & 0x00FF00FF) * (256 - w) + (p1 & 0x00FF00FF) * w + 0x00800080) >> 8) & 0x00FF00FF;
        const std::uint32_t ag =
            (((p0 >> 8) & 0x00FF00FF) * (256 - w) + ((p1 >> 8) & 0x00FF00FF) * w + 0x00800080) & 0xFF00FF00;
        out[x] = rb | ag;
    }
}

}  // namespace

std::array<int, 3> gaussianBoxWidths(double sigma)
{
    // Three boxes whose variances add up to sigma²: widths wl and wl + 2.
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int wl = static_cast<int>(std::floor(ideal));
    if (wl % 2 == 0)
        --wl;
    wl = std::max(wl, 1);
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4 * wl - 4);
    const int m = std::clamp(static_cast<int>(std::round(mIdeal)), 0, n);
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[std::size_t(i)] = i < m ? wl : wu;
    return widths;
}

QImage horizontalBlur(const QImage& image, double sigma)
{
    if (sigma < 0.5 || image.isNull() || image.width() < 2)
        return image;
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(image.devicePixelRatio());
    const int width = source.width();
    const auto boxes = gaussianBoxWidths(sigma);
    // Large blurs run on rows shortened by up to eight times.
    const int factor = std::clamp(int(sigma / 8), 1, 8);
    if (factor > 1 && width / factor >= 4) {
        Decimated d = decimate(width, sigma, factor);
        for (int y = 0; y < source.height(); ++y)
            blurRowDecimated(reinterpret_cast<const std::uint32_t*>(source.constScanLine(y)),
                             reinterpret_cast<std::uint32_t*>(result.scanLine(y)), width, d);
        return result;
    }
    const std::uint64_t divisor = std::uint64_t(boxes[0]) * std::uint64_t(boxes[1]) * std::uint64_t(boxes[2]);
    const bool sumsFit = divisor * 255 < (std::uint64_t(1) << 32);
    const std::uint64_t reciprocal = ((std::uint64_t(1) << 32) + divisor / 2) / divisor;
    constexpr std::uint64_t kHalf32 = std::uint64_t(1) << 31;
    std::vector<Spread> a(static_cast<std::size_t>(width));
    std::vector<Spread> b(static_cast<std::size_t>(width));
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(y));
        auto* out = reinterpret_cast<std::uint32_t*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
            a[std::size_t(x)] = spread(in[x]);
        if (sumsFit) {
            // Sums through all three passes, one division at the end.
            boxPass<false>(a.data(), b.data(), width, (boxes[0] - 1) / 2);
            boxPass<false>(b.data(), a.data(), width, (boxes[1] - 1) / 2);
            boxPass<false>(a.data(), b.data(), width, (boxes[2] - 1) / 2);
            for (int x = 0; x < width; ++x) {
                const Spread& v = b[std::size_t(x)];
                auto mean = [&](std::uint64_t sum) { return std::uint32_t((sum * reciprocal + kHalf32) >> 32); };
                out[x] = mean(v.ag >> 32) << 24 | mean(v.rb >> 32) << 16 | mean(v.ag & 0xFFFFFFFF) << 8
                         | mean(v.rb & 0xFFFFFFFF);
            }
        } else {
            boxPass<true>(a.data(), b.data(), width, (boxes[0] - 1) / 2);
            boxPass<true>(b.data(), a.data(), width, (boxes[1] - 1) / 2);
            boxPass<true>(a.data(), b.data(), width, (boxes[2] - 1) / 2);
            for (int x = 0; x < width; ++x)
                out[x] = pack(b[std::size_t(x)]);
        }
    }
    return result;
}

}  // namespace selvo::ui
