#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_rules.h"

#include "selvo/core/json.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace selvo::ui::landing_images {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

Attachment attachment(AttachmentKind kind, std::string value, std::optional<std::string> label = {})
{
    Attachment a;
    a.kind = kind;
    a.value = std::move(value);
    a.label = std::move(label);
    return a;
}

std::vector<std::string> valuesOf(const std::vector<Attachment>& list)
{
    std::vector<std::string> values;
    for (const Attachment& a : list)
        values.push_back(std::string(a.typeId()) + ":" + a.value);
    return values;
}

TEST(LandingGenRules, RunCardFigures)
{
    struct Case {
        milliseconds elapsed;
        double progress;
        const char* duration;
    } cases[] = {
        {milliseconds(0), 0.0, "0s"},
        {milliseconds(999), 0.0, "0s"},
        {seconds(42), 0.95 * 42 / 60, "42s"},
        {seconds(59), 0.95 * 59 / 60, "59s"},
        {seconds(60), 0.95, "1m 0s"},
        {seconds(65), 0.95, "1m 5s"},
        {seconds(3725), 0.95, "62m 5s"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(landingRunProgress(c.elapsed), c.progress) << c.elapsed.count();
        EXPECT_EQ(formatRunDuration(c.elapsed), QString::fromUtf8(c.duration)) << c.elapsed.count();
    }

    LandingRunRecord record{.id = "1", .prompt = QString(51, QLatin1Char('x'))};
    EXPECT_EQ(landingRunShortLabel(record, "Title"), QString(50, QLatin1Char('x')) + "...");
    record.prompt = QString(50, QLatin1Char('y'));
    EXPECT_EQ(landingRunShortLabel(record, "Title"), record.prompt);
    record.prompt.clear();
    EXPECT_EQ(landingRunShortLabel(record, "Title"), QStringLiteral("Title"));
}

TEST(LandingGenRules, ExportFileBase)
{
    struct Case {
        const char* hint;
        const char* base;
    } cases[] = {
        {"Summer Sale: 50% off!", "Summer Sale 50 off"},
        {"Eid offer 2025 / New arrivals in store", "Eid offer 2025 New arrivals"},
        // Only the first 30 characters count, before anything is removed.
        {"abcdefghij abcdefghij abcdefgh!!!!zzz", "abcdefghij abcdefghij abcdefgh"},
        {"  CON  ", "CON_"},
        {"café crème", "caf crme"},
        {"under_score-dash", "under_score-dash"},
        {"عرض خاص", "selvo_landing_page_1700000000000"},
        {"   ", "selvo_landing_page_1700000000000"},
        {"!!!", "selvo_landing_page_1700000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(landingExportFileBase(QString::fromUtf8(c.hint), 1700000000000), QString::fromUtf8(c.base)) << c.hint;
}

TEST(LandingGenRules, WhatIsSentAndPriced)
{
    const std::vector<Attachment> list = {
        attachment(AttachmentKind::image, "https://cdn.example/a.png"),
        attachment(AttachmentKind::url, "https://x.example"),
        attachment(AttachmentKind::image, "pending://1_2"),
        attachment(AttachmentKind::product, "p1", "Shoe"),
        attachment(AttachmentKind::image, "https://cdn.example/b.png"),
        attachment(AttachmentKind::store, "s1"),
        attachment(AttachmentKind::audio, "   "),
        attachment(AttachmentKind::image, "  "),
    };
    EXPECT_EQ(valuesOf(landingRequestAttachments(list)),
              (std::vector<std::string>{"image:https://cdn.example/a.png", "product:p1", "image:https://cdn.example/b.png",
                                        "store:s1", "image:  "}));
    EXPECT_EQ(referenceImageCountForEstimate(list), 2);
    EXPECT_EQ(billableNonImageAttachmentCount(list), 2);
}

TEST(LandingGenRules, KeptTier)
{
    const std::vector<std::string> all{"1K", "2K", "4K"};
    EXPECT_EQ(keptTier("4K", "2K", all), QStringLiteral("4K"));
    EXPECT_EQ(keptTier("2K", "2K", {"1K", "4K"}), QStringLiteral("1K"));
    EXPECT_EQ(keptTier("1K", "2K", {"2K", "4K"}), QStringLiteral("2K"));
    EXPECT_EQ(keptTier("MEDIA_RESOLUTION_HIGH", "MEDIA_RESOLUTION_MEDIUM", {"MEDIA_RESOLUTION_LOW", "MEDIA_RESOLUTION_MEDIUM"}),
              QStringLiteral("MEDIA_RESOLUTION_MEDIUM"));
    EXPECT_EQ(keptTier("2K", "2K", {}), QStringLiteral("2K"));
}

TEST(LandingGenRules, InputsFromTheNavigation)
{
    const Json extra = Json::parse(R"({"initialText": "Candles", "initialReferenceUrls": ["https://a", "https://b", 7],
        "initialReferenceImageLabels": {"https://b": "Back"}, "initialStoreName": 4})");
    LandingGenInputs inputs = LandingGenInputs::fromExtra(std::any(extra));
    EXPECT_EQ(inputs.initialText, QStringLiteral("Candles"));
    EXPECT_FALSE(inputs.initialStoreName);
    const auto images = initialLandingAttachments(inputs);
    ASSERT_EQ(valuesOf(images), (std::vector<std::string>{"image:https://a", "image:https://b"}));
    EXPECT_FALSE(images[0].label);
    EXPECT_EQ(images[1].label, "Back");

    // A store or product id replaces the reference images.
    inputs.initialProductId = "p1";
    inputs.initialProductName = "Shoe";
    inputs.initialStoreId = "s1";
    const auto attached = initialLandingAttachments(inputs);
    EXPECT_EQ(valuesOf(attached), (std::vector<std::string>{"store:s1", "product:p1"}));
    EXPECT_EQ(attached[1].label, "Shoe");
    EXPECT_FALSE(LandingGenInputs::fromExtra(std::any(QString("x"))).initialText);
}

TEST(LandingGenRules, HistoryRowsAndKeys)
{
    auto generation = [](std::string id, std::string status, std::string url) {
        ImageGeneration g;
        g.id = std::move(id);
        g.status = std::move(status);
        if (!url.empty())
            g.generatedImageUrl = std::move(url);
        return g;
    };
    const std::vector<ImageGeneration> loaded = {generation("a", "completed", "https://x/a.png"),
                                                 generation("b", "failed", ""), generation("c", "pending", ""),
                                                 generation("d", "processing", ""), generation("e", "failed", "https://x/e.png")};
    std::vector<std::string> shown;
    for (const auto& g : landingShownGenerations(loaded))
        shown.push_back(g.id);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(landingHistoryKey(loaded[0]), QStringLiteral("https://x/a.png"));
    EXPECT_EQ(landingHistoryKey(loaded[2]), QStringLiteral("c"));
    EXPECT_EQ(landingGenerationFor(loaded, "https://x/e.png")->id, "e");
    EXPECT_EQ(landingGenerationFor(loaded, "d")->id, "d");
    EXPECT_EQ(landingGenerationFor(loaded, "zz"), nullptr);
}

TEST(LandingGenRules, OpenAndEditAddresses)
{
    for (const char* url : {"https://cdn.example/a.png", "http://127.0.0.1:9/x.png", "HTTPS://cdn.example/b"})
        EXPECT_TRUE(isOpenableImageUrl(QString::fromUtf8(url))) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/y", "https://", "", "not a url"})
        EXPECT_FALSE(isOpenableImageUrl(QString::fromUtf8(url))) << url;

    const QString location = imageStudioEditLocation(QStringLiteral("g7&x=1/../y"));
    EXPECT_TRUE(location.startsWith(QStringLiteral("/tools/imageGen?generationId=")));
    const QUrlQuery query(location.section(QLatin1Char('?'), 1));
    EXPECT_EQ(query.queryItems().size(), 1);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("generationId"), QUrl::FullyDecoded), QStringLiteral("g7&x=1/../y"));
}

}  // namespace
}  // namespace selvo::ui::landing_images
