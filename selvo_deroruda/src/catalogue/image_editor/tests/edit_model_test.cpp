#include "selvo_deroruda/src/catalogue/image_editor/edit_model.h"
#include "selvo_deroruda/src/catalogue/image_editor/edit_render.h"
#include "selvo_deroruda/src/catalogue/image_editor/stroke_geometry.h"

#include <gtest/gtest.h>

#include <QImage>

namespace selvo::ui::image_editor {
namespace {

QImage filled(int w, int h, QColor color = Qt::darkGreen)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Smooth scaling may shift a channel by a step or two.
::testing::AssertionResult near(QRgb actual, QColor expected)
{
    const QColor a(actual);
    if (std::abs(a.red() - expected.red()) <= 2 && std::abs(a.green() - expected.green()) <= 2 &&
        std::abs(a.blue() - expected.blue()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.name().toStdString() << " is not " << expected.name().toStdString();
}

Layer emojiLayer(QPointF at = {10, 10})
{
    return Layer{.transform = {.offset = at}, .content = EmojiContent{.emoji = QStringLiteral("🙂")}};
}

Layer freehand(QVector<QPointF> points)
{
    return Layer{.content = Stroke{.mode = PaintMode::freehand, .points = std::move(points), .width = 2}};
}

QSize exportedSize(const EditModel& model)
{
    const QByteArray png = exportPng(model.document());
    QImage decoded;
    EXPECT_TRUE(decoded.loadFromData(png, "PNG"));
    return decoded.size();
}

TEST(ImageEditorExport, SizesKeepTheAspectWithinTheLimit)
{
    struct Case {
        QSize source;
        std::optional<AspectChoice> aspect;
        int turns;
        QSize expected;
    } cases[] = {
        {{2400, 3600}, std::nullopt, 0, {1333, 2000}},
        {{1600, 1600}, AspectChoice::r16x9, 0, {1600, 900}},
        {{1600, 1600}, AspectChoice::r9x16, 0, {900, 1600}},
        {{800, 400}, std::nullopt, 0, {800, 400}},  // never enlarged
        {{3000, 1000}, std::nullopt, 1, {666, 2000}},
        {{1200, 900}, AspectChoice::original, 0, {1200, 900}},
    };
    for (const Case& c : cases) {
        EditModel model(filled(c.source.width(), c.source.height()));
        for (int i = 0; i < c.turns; ++i)
            model.rotate();
        if (c.aspect)
            model.setAspect(*c.aspect);
        EXPECT_EQ(exportedSize(model), c.expected) << c.source.width() << "x" << c.source.height();
    }
}

TEST(ImageEditorExport, TurnsAndFlipsMoveThePixels)
{
    QImage source(2, 1, QImage::Format_ARGB32_Premultiplied);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0, 255));

    EditModel flipped(source);
    flipped.flipHorizontal();
    const QImage f = renderDocument(flipped.document(), {2, 1});
    EXPECT_TRUE(near(f.pixel(0, 0), QColor(Qt::blue)));
    EXPECT_TRUE(near(f.pixel(1, 0), QColor(Qt::red)));

    EditModel turned(source);
    turned.rotate();  // clockwise: the left edge goes to the top
    EXPECT_EQ(displayedSize(turned.document()), QSize(1, 2));
    const QImage t = renderDocument(turned.document(), {1, 2});
    EXPECT_TRUE(near(t.pixel(0, 0), QColor(Qt::red)));
    EXPECT_TRUE(near(t.pixel(0, 1), QColor(Qt::blue)));

    turned.resetCrop();
    EXPECT_EQ(turned.crop(), CropState{});
    EXPECT_EQ(displayedSize(turned.document()), QSize(2, 1));
}

TEST(ImageEditorExport, LayersArePaintedAtTheirPlaceInTheCrop)
{
    EditModel model(filled(200, 100, Qt::black));
    model.setAspect(AspectChoice::r1x1);  // keeps x 50..150
    Layer square{.transform = {.offset = {60, 50}},
                 .content = PictureContent{.image = filled(4, 4, Qt::red), .size = {20, 20}}};
    model.addLayer(square);
    const QImage out = renderDocument(model.document(), {100, 100});
    EXPECT_TRUE(near(out.pixel(10, 50), QColor(Qt::red)));   // picture x 60 is output x 10
    EXPECT_TRUE(near(out.pixel(40, 50), QColor(Qt::black)));
}

TEST(ImageEditorHistory, KeepsTheLastThousandSteps)
{
    EditModel model(filled(50, 50));
    for (int i = 0; i < 1001; ++i)
        model.addLayer(emojiLayer());
    EXPECT_EQ(model.history().size(), 1000u);
    int undone = 0;
    while (model.undo())
        ++undone;
    EXPECT_EQ(undone, 1000);
    EXPECT_EQ(model.layers().size(), 1u);  // the first step is gone from the history, not from the picture
    EXPECT_FALSE(model.canUndo());
    EXPECT_TRUE(model.canRedo());
}

TEST(ImageEditorHistory, WithoutStepsUndoAndRedoDoNothing)
{
    EditModel model(filled(50, 50));
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
    EXPECT_FALSE(model.hasChanges());
    EXPECT_FALSE(model.undo());
    EXPECT_FALSE(model.redo());
    EXPECT_TRUE(model.layers().empty());
}

TEST(ImageEditorHistory, ANewStepDropsTheRedoTail)
{
    EditModel model(filled(50, 50));
    const int first = model.addLayer(emojiLayer());
    model.addLayer(emojiLayer());
    model.undo();
    EXPECT_TRUE(model.canRedo());
    model.removeLayer(first);
    EXPECT_FALSE(model.canRedo());
    EXPECT_TRUE(model.layers().empty());
    model.undo();
    ASSERT_EQ(model.layers().size(), 1u);
    EXPECT_EQ(model.layers()[0]->id, first);
}

TEST(ImageEditorHistory, BackgroundReplacementIsOneStepAndKeepsTheLayers)
{
    EditModel model(filled(40, 30, Qt::red));
    model.addLayer(emojiLayer());
    model.setAspect(AspectChoice::r1x1);
    model.replaceBackground(filled(80, 60, Qt::blue));
    EXPECT_EQ(model.background().size(), QSize(80, 60));
    EXPECT_EQ(model.cropRect(), QRectF(10, 0, 60, 60));  // the crop follows the new size
    EXPECT_EQ(model.layers().size(), 1u);
    ASSERT_TRUE(model.undo());
    EXPECT_EQ(model.background().size(), QSize(40, 30));
    EXPECT_EQ(QColor(model.background().pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(model.cropRect(), QRectF(5, 0, 30, 30));
    EXPECT_EQ(model.layers().size(), 1u);
    ASSERT_TRUE(model.redo());
    EXPECT_EQ(QColor(model.background().pixel(0, 0)), QColor(Qt::blue));
}

TEST(ImageEditorHistory, ADragIsOneStep)
{
    EditModel model(filled(100, 100));
    const int id = model.addLayer(emojiLayer({10, 10}));
    const LayerPtr before = model.layer(id);
    for (int x = 11; x < 40; ++x) {
        Layer moved = *before;
        moved.transform.offset = QPointF(x, 10);
        moved.transform.scale = 2;
        model.previewLayer(id, moved);
    }
    model.commitPreview(id, before);
    EXPECT_EQ(model.history().size(), 2u);
    model.undo();
    EXPECT_EQ(model.layer(id)->transform.offset, QPointF(10, 10));
    model.redo();
    EXPECT_EQ(model.layer(id)->transform.offset, QPointF(39, 10));
}

TEST(ImageEditorHistory, StepsHoldNoPicturesButReplacements)
{
    // the background is shared, never copied, by every other step
    EditModel model(filled(400, 300));
    const qint64 key = model.background().cacheKey();
    for (int i = 0; i < 50; ++i)
        model.setAdjustments(Adjustments{.blur = i % 5 + 0.5});
    for (int i = 0; i < 50; ++i)
        model.undo();
    EXPECT_EQ(model.background().cacheKey(), key);
    model.setAdjustments(Adjustments{.blur = 9});
    EXPECT_EQ(model.adjustments().blur, 5.0);
}

TEST(ImageEditorEraser, RemovesOnlyTheTouchedPartOfAStroke)
{
    EditModel model(filled(200, 100));
    Layer line = freehand({{0, 0}, {100, 0}});
    line.transform.offset = QPointF(50, 50);  // points are relative: picture x 50..150
    model.addLayer(line);
    model.addLayer(emojiLayer());
    model.erase({{100, 50}}, 5);
    ASSERT_EQ(model.layers().size(), 3u);  // two pieces and the emoji
    const auto& left = std::get<Stroke>(model.layers()[0]->content);
    const auto& right = std::get<Stroke>(model.layers()[1]->content);
    EXPECT_LT(left.points.back().x(), 50 - 5 + 0.5);
    EXPECT_GT(right.points.front().x(), 50 + 5 - 0.5);
    EXPECT_TRUE(model.layers()[2]->isEmoji());

    model.erase({{195, 95}}, 2);  // nothing under it: no step
    EXPECT_EQ(model.history().size(), 3u);
    model.undo();
    EXPECT_EQ(model.layers().size(), 2u);
}

TEST(ImageEditorEraser, ShapesBecomeTheirRemainingLines)
{
    const Stroke box{.mode = PaintMode::rectangle, .points = {{0, 0}, {10, 10}}};
    const QVector<QPointF> outline = strokePolyline(box, 1);
    const auto runs = eraseFromPolyline(outline, {{5, 0}}, 1.5);
    ASSERT_EQ(runs.size(), 2u);  // the top side is cut once: both ends of the loop stay
    const auto none = eraseFromPolyline(outline, {{5, 5}}, 1);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.front().size(), outline.size());
}

TEST(ImageEditorAdjust, TuneAndFilterChangeThePixels)
{
    struct Case {
        Adjustments adjust;
        QColor in;
        QColor out;
    } cases[] = {
        {{}, QColor(100, 150, 200), QColor(100, 150, 200)},
        {{.brightness = 0.5}, QColor(100, 100, 100), QColor(164, 164, 164)},
        {{.saturation = -1}, QColor(255, 0, 0), QColor(54, 54, 54)},
        {{.filter = QStringLiteral("Invert")}, QColor(10, 20, 30), QColor(245, 235, 225)},
        {{.filter = QStringLiteral("Invert"), .filterStrength = 0}, QColor(10, 20, 30), QColor(10, 20, 30)},
    };
    for (const Case& c : cases) {
        QImage image = filled(4, 4, c.in);
        applyAdjustments(image, c.adjust, 1);
        EXPECT_EQ(QColor(image.pixel(1, 1)), c.out) << c.adjust.filter.toStdString();
    }
}

}  // namespace
}  // namespace selvo::ui::image_editor

namespace selvo::ui::image_editor {
namespace {

TEST(ImageEditorAdjust, BlurSpreadsAPointOverTallAndWidePictures)
{
    for (QSize size : {QSize(41, 7), QSize(7, 41)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        image.setPixel(size.width() / 2, size.height() / 2, qRgb(255, 255, 255));
        blurImage(image, 1.5);
        const QPoint c(size.width() / 2, size.height() / 2);
        EXPECT_LT(qRed(image.pixel(c)), 255);
        EXPECT_GT(qRed(image.pixel(c + (size.width() > size.height() ? QPoint(1, 0) : QPoint(0, 1)))), 0);
        EXPECT_EQ(qRed(image.pixel(0, 0)), 0);
    }
}

}  // namespace
}  // namespace selvo::ui::image_editor
