#include "selvo_deroruda/src/kit/core/painting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace selvo::ui {
namespace {

QImage shadowed(const QPainterPath& shape, const QTransform& transform)
{
    QImage image(260, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(transform);
    paintShadow(p, shape, 4, QColor(0, 0, 0, 90));
    return image;
}

int largestChannelGap(const QImage& a, const QImage& b)
{
    int gap = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            gap = std::max({gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return gap;
}

// Painted lists draw one card shape on every row: its shadow is kept as one
// picture, which must look like the grown outlines drawn one by one.
TEST(Painting, aKeptShadowLooksLikeItsOutlinesWhereverTheRowIs)
{
    const QPainterPath card = roundedRect(QRectF(10.5, 12.5, 200, 60), 12);
    const QImage first = shadowed(card, {});
    const QImage lower = shadowed(card.translated(0, 90), {});
    EXPECT_EQ(first.copy(0, 0, 260, 100), lower.copy(0, 90, 260, 100));
    EXPECT_NE(first.pixel(110, 75), qRgb(255, 255, 255)) << "no shadow under the card";

    // Off the pixel grid the outlines are drawn as paths: the same look.
    const QImage paths = shadowed(card, QTransform::fromTranslate(1.0 / 1024, 0));
    EXPECT_LE(largestChannelGap(first, paths), 3);
}

}  // namespace
}  // namespace selvo::ui
