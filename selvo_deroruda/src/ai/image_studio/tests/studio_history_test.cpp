// The studio's history of generated images: merging, the pointer and undo.

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/ai/image_studio/studio_history.h"
#include "selvo_deroruda/src/ai/image_studio/studio_prompt.h"
#include "selvo_deroruda/src/ai/image_studio/throttled_refresh.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace selvo::ui {
namespace {

const char* kImages = R"([
    {"id": "i1", "generatedImageUrl": "https://cdn.example/g/1.png",
     "configs": {"prompt": "  a mug ", "model": "m1", "aspectRatio": "4:5", "resolution": "MEDIA_RESOLUTION_LOW",
                 "referenceImageUrls": ["https://cdn.example/u/refs/logo.png", "https://cdn.example/", 5],
                 "referenceImageLabels": {"https://cdn.example/u/refs/logo.png": "Logo"}}},
    {"id": "i2", "generatedImageUrl": "https://cdn.example/g/2.png", "configs": {"aspectRatio": "7:3"}},
    {"id": "", "generatedImageUrl": "https://cdn.example/g/x.png"},
    {"id": "i3"},
    "not an object"
])";

TEST(StudioHistoryTest, MergesEachImageOnceInOrder)
{
    StudioHistory history;
    EXPECT_TRUE(history.merge(Json::parse(kImages), QStringLiteral("Generate")));
    ASSERT_EQ(history.entries().size(), 2u);
    const StudioHistoryEntry first = history.entries()[0];
    EXPECT_EQ(first.prompt, QStringLiteral("a mug"));
    EXPECT_EQ(first.model, QStringLiteral("m1"));
    EXPECT_EQ(first.aspectRatio, ImageAspectRatio::portrait4x5);
    EXPECT_EQ(first.resolution, ImageResolution::low);
    ASSERT_EQ(first.refs.size(), 1u);  // the bare host has no path; the number is no text
    EXPECT_EQ(first.refs[0].path, "u/refs/logo.png");
    EXPECT_EQ(first.refs[0].name, "logo.png");
    // No prompt, an unknown ratio, no resolution: the defaults.
    const StudioHistoryEntry second = history.entries()[1];
    EXPECT_EQ(second.prompt, QStringLiteral("Generate"));
    EXPECT_EQ(second.model, std::nullopt);
    EXPECT_EQ(second.aspectRatio, ImageAspectRatio::square);
    EXPECT_EQ(second.resolution, ImageResolution::high);

    // The same records again add nothing; a new one is appended, its blank prompt in Arabic.
    EXPECT_FALSE(history.merge(Json::parse(kImages), QStringLiteral("Generate")));
    EXPECT_TRUE(history.merge(Json::parse(R"([{"id": "i4", "generatedImageUrl": "https://cdn.example/g/4.png",
        "configs": {"prompt": " "}}])"), QStringLiteral("إنشاء")));
    ASSERT_EQ(history.entries().size(), 3u);
    EXPECT_EQ(history.entries()[2].prompt, QStringLiteral("إنشاء"));
    EXPECT_FALSE(history.merge(Json::parse(R"({"id": "i5"})"), QStringLiteral("Generate")));

    // References come back as labelled image attachments at their public address.
    const std::vector<Attachment> refs = StudioHistory::refsToAttachments(first);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0].kind, AttachmentKind::image);
    EXPECT_EQ(refs[0].value, first.refs[0].url());
}

TEST(StudioHistoryTest, PointerFollowsTheLatestImageAndUndoStepsBack)
{
    StudioHistory history;
    history.merge(Json::parse(R"([{"id": "a", "generatedImageUrl": "https://x/a.png"},
        {"id": "b", "generatedImageUrl": "https://x/b.png"}, {"id": "c", "generatedImageUrl": "https://x/b.png"}])"),
                  QStringLiteral("Generate"));
    EXPECT_EQ(history.pointer(), -1);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());

    const struct {
        const char* record;
        bool moved;
        int pointer;
    } cases[] = {
        {R"({"generations": [{"id": "x"}, {"id": "b", "generatedImageUrl": "https://x/other.png"}]})", true, 1},
        {R"({"generations": [{"id": "new", "generatedImageUrl": "https://x/b.png"}]})", true, 2},  // last with the address
        {R"({"generations": [{"id": "new", "generatedImageUrl": "https://x/none.png"}]})", false, 2},
        {R"({"generations": [{"generatedImageUrl": "https://x/a.png"}]})", false, 2},
        {R"({"generations": []})", false, 2},
        {R"({"generations": ["a"]})", false, 2},
        {R"({})", false, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(history.pointToLatest(Json::parse(c.record)), c.moved) << c.record;
        EXPECT_EQ(history.pointer(), c.pointer) << c.record;
    }

    const std::optional<StudioHistoryEntry> back = history.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, QStringLiteral("b"));
    EXPECT_EQ(history.pointer(), 1);
    history.undo();
    EXPECT_EQ(history.pointer(), 0);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo());  // undo at pointer 0 does nothing
    EXPECT_EQ(history.pointer(), 0);
    history.setPointer(3);  // out of range
    EXPECT_FALSE(history.canUndo());
}

TEST(StudioHistoryTest, OnlyOnePathSegmentOpensAGeneration)
{
    for (const auto& [id, allowed] : std::initializer_list<std::pair<const char*, bool>>{
             {"gA", true}, {"gen-000123", true}, {"a b", true}, {"", false}, {"/", false}, {"..", false},
             {".", false}, {"../x", false}, {"a/b", false}, {"a\\b", false}})
        EXPECT_EQ(isOpenableGenerationId(QString::fromUtf8(id)), allowed) << id;
}

}  // namespace
}  // namespace selvo::ui

namespace selvo::ui {
namespace {

TEST(ThrottledRefreshTest, FoldsABurstIntoOneTrailingRunAtLeastTheGapApart)
{
    ManualClock clock;
    int runs = 0;
    std::vector<std::chrono::milliseconds> starts;
    ThrottledRefresh refresh(&clock, [&]() -> QCoro::Task<> {
        ++runs;
        starts.push_back(clock.now());
        co_return;
    });
    // Ten records within 200 ms: one run now, one trailing run after the gap.
    for (int i = 0; i < 10; ++i) {
        refresh.request();
        clock.advance(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(runs, 1);
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_GE(starts[1] - starts[0], std::chrono::milliseconds(1000));
    clock.advance(std::chrono::milliseconds(5000));
    EXPECT_EQ(runs, 2);  // nothing more was asked
    refresh.request();  // long after: at once
    EXPECT_EQ(runs, 3);
}

}  // namespace
}  // namespace selvo::ui

namespace selvo::ui {
namespace {

TEST(StudioPromptTest, TemplateValuesFillPlaceholdersAndAreListed)
{
    const Json schema = Json::parse(R"({"product": {"placeholder": "{product}"}, "style": {"placeholder": "{style}"},
        "brand_name": {}, "mood": {"name": "Feeling", "placeholder": "{mood}"}})");
    const QString poster = QStringLiteral("Poster of {product} in {style}");
    const QString heading = QStringLiteral("Template variables");
    EXPECT_EQ(renderTemplatePrompt(poster, schema, Json::parse(R"({"product": "mug", "style": "  "})"), heading),
              QStringLiteral("Poster of mug in {style}\n\nTemplate variables\n- Product: mug"));
    EXPECT_EQ(renderTemplatePrompt(poster, schema,
                                   Json::parse(R"({"product": "mug", "brand_name": "Acme", "mood": 3})"), heading),
              QStringLiteral("Poster of mug in {style}\n\nTemplate variables\n- Product: mug\n- Brand name: Acme\n- Feeling: 3"));
    EXPECT_EQ(renderTemplatePrompt(QStringLiteral("  Plain  "), schema, Json::object(), heading), QStringLiteral("Plain"));

    EXPECT_EQ(effectivePrompt(QString(), QStringLiteral(" a mug ")), QStringLiteral("a mug"));
    EXPECT_EQ(effectivePrompt(QStringLiteral("T"), QStringLiteral(" ")), QStringLiteral("T"));
    EXPECT_EQ(effectivePrompt(QStringLiteral("T"), QStringLiteral("x")), QStringLiteral("T\n\nx"));
}

}  // namespace
}  // namespace selvo::ui

namespace selvo::ui {
namespace {

TEST(StudioPromptTest, RequestAttachmentsAndRatio)
{
    const std::vector<Attachment> attachments = {
        {.kind = AttachmentKind::image, .value = "pending://u9"},
        {.kind = AttachmentKind::url, .value = "https://example.org/p"},
        {.kind = AttachmentKind::product, .value = "p7", .label = "Mug"},
        {.kind = AttachmentKind::store, .value = "  "},
        {.kind = AttachmentKind::image, .value = "https://cdn.example/r.png"},
        {.kind = AttachmentKind::audio, .value = "https://cdn.example/a.mp3"},
    };
    const std::vector<Attachment> sent = attachmentsToSend(attachments);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].toJson(), Json::parse(R"({"type": "product", "value": "p7", "label": "Mug"})"));
    EXPECT_EQ(sent[1].kind, AttachmentKind::image);
    EXPECT_EQ(sent[2].kind, AttachmentKind::audio);
    EXPECT_EQ(referenceImageCount(attachments), 1);

    QImage picture(1200, 1500, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const std::optional<QSize> size = decodeImageDimensions(png);
    EXPECT_EQ(size, QSize(1200, 1500));
    EXPECT_EQ(decodeImageDimensions(QByteArray("not a picture")), std::nullopt);
    EXPECT_EQ(aspectRatioToSend(ImageAspectRatio::auto_, size), QStringLiteral("4:5"));
    EXPECT_EQ(aspectRatioToSend(ImageAspectRatio::auto_, std::nullopt), QStringLiteral("1:1"));
    EXPECT_EQ(aspectRatioToSend(ImageAspectRatio::story, size), QStringLiteral("9:16"));
}

// The size comes from the header bytes alone, so a picture cut off after its
// header still gives it; anything else gives none.
TEST(StudioPromptTest, ImageSizeFromHeaderBytes)
{
    const auto encoded = [](const char* format) {
        QImage picture(1200, 1500, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    const auto padded = [](QByteArray bytes) { return bytes + QByteArray(32 - bytes.size(), '\0'); };
    // "VP8 " keeps 14-bit sizes at 26 and 28; "VP8L" packs width − 1 and height − 1 from byte 21.
    const QByteArray lossy = padded(QByteArray("RIFF\0\0\0\0WEBPVP8 \0\0\0\0\0\0\0\x9d\x01\x2a", 26) +
                                    QByteArray("\xb0\x04\xdc\x05", 4));
    const quint32 packed = 799u | 599u << 14;
    QByteArray lossless("RIFF\0\0\0\0WEBPVP8L\0\0\0\0\x2f", 21);
    for (int shift : {0, 8, 16, 24})
        lossless.append(char(packed >> shift & 0xFF));
    // "VP8X" (transparency or metadata) gives the canvas: 24-bit width − 1 and
    // height − 1 from byte 24, after the flags; its image chunk comes later.
    const auto extended = [](quint32 width, quint32 height) {
        QByteArray bytes("RIFF\0\0\0\0WEBPVP8X\x0a\0\0\0\x10\0\0\0", 24);
        for (quint32 side : {width - 1, height - 1})
            for (int shift : {0, 8, 16})
                bytes.append(char(side >> shift & 0xFF));
        return bytes + QByteArray("ALPH\0\0\0\0", 8);
    };
    const QByteArray jpeg = encoded("JPEG");
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QSize> size;
    } cases[] = {
        {"png", encoded("PNG"), QSize(1200, 1500)},
        {"png cut after its header", encoded("PNG").left(40), QSize(1200, 1500)},
        {"jpeg", jpeg, QSize(1200, 1500)},
        {"jpeg cut in half", jpeg.left(jpeg.size() / 2), QSize(1200, 1500)},
        {"webp lossy", lossy, QSize(1200, 1500)},
        {"webp lossless", padded(lossless), QSize(800, 600)},
        {"png header too short", encoded("PNG").left(24), std::nullopt},
        {"jpeg without a frame", QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\0\0\0\0\0\0\0\0", 18), std::nullopt},
        {"webp extended", extended(1080, 1920), QSize(1080, 1920)},
        {"webp extended, wide canvas", extended(20000, 300), QSize(20000, 300)},
        {"webp extended cut after its canvas", extended(1080, 1920).left(30), QSize(1080, 1920)},
        {"webp extended cut inside its canvas", extended(1080, 1920).left(29), std::nullopt},
        {"riff that is no webp", QByteArray("RIFF\0\0\0\0WAVE", 12) + extended(64, 64).mid(12), std::nullopt},
        {"png of height 0", padded(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x04\xb0\0\0\0\0", 24)),
         std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeImageDimensions(c.bytes), c.size) << c.name;
    EXPECT_EQ(aspectRatioToSend(ImageAspectRatio::auto_, decodeImageDimensions(encoded("PNG").left(40))),
              QStringLiteral("4:5"));
    // A transparent portrait sends its own ratio, not the square.
    EXPECT_EQ(aspectRatioToSend(ImageAspectRatio::auto_, decodeImageDimensions(extended(1080, 1920))),
              QStringLiteral("9:16"));
}

}  // namespace
}  // namespace selvo::ui
