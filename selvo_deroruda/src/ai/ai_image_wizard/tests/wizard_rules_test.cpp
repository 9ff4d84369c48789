#include "selvo_deroruda/src/ai/ai_image_wizard/wizard_rules.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <gtest/gtest.h>

namespace selvo::ui::image_wizard {
namespace {

const SourceTexts kTexts{QStringLiteral("Main image"), [](int n) { return QStringLiteral("Gallery image %1").arg(n); }};

QStringList ids(const std::vector<ProductImagePromptSource>& sources)
{
    QStringList out;
    for (const auto& s : sources)
        out << s.id;
    return out;
}

TEST(WizardSources, MainFirstThenGalleryWithoutBlanksOrRepeats)
{
    const auto sources = buildInitialSources(QStringLiteral(" m.jpg "),
                                             {QStringLiteral("m.jpg"), QStringLiteral(""), QStringLiteral("g3.jpg"),
                                              QStringLiteral("g3.jpg ")},
                                             kTexts);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], (ProductImagePromptSource{"main", "m.jpg", "Main image", std::nullopt, true}));
    EXPECT_EQ(sources[1], (ProductImagePromptSource{"media_2", "g3.jpg", "Gallery image 3", 2, false}));

    const auto blankFirst = buildInitialSources(std::nullopt, {QStringLiteral("  "), QStringLiteral("b.png")}, kTexts);
    ASSERT_EQ(blankFirst.size(), 1u);
    EXPECT_EQ(blankFirst[0].id, "media_1");
    EXPECT_EQ(blankFirst[0].label, "Gallery image 2");
    EXPECT_EQ(blankFirst[0].mediaIndex, 1);
}

TEST(WizardSources, FirstSelectionFollowsTheGivenGalleryIndexWhenOffered)
{
    const auto sources = buildInitialSources(QStringLiteral("m.jpg"),
                                             {QStringLiteral("m.jpg"), QStringLiteral(""), QStringLiteral("g3.jpg")},
                                             kTexts);
    const struct {
        std::optional<int> index;
        QString expected;
    } cases[] = {{std::nullopt, "main"}, {2, "media_2"}, {0, "main"}, {1, "main"}, {9, "main"}};
    for (const auto& c : cases)
        EXPECT_EQ(ids(initialSelection(sources, c.index)), QStringList{c.expected}) << c.index.value_or(-1);
    EXPECT_TRUE(initialSelection({}, 0).empty());
}

TEST(WizardSources, ToggleAndPickKeepTheNewestFirst)
{
    const auto sources = buildInitialSources(QStringLiteral("m.jpg"), {QStringLiteral("g1.jpg")}, kTexts);
    auto selection = initialSelection(sources, std::nullopt);
    selection = toggledSelection(selection, sources[1]);
    EXPECT_EQ(ids(selection), (QStringList{"media_0", "main"}));
    selection = toggledSelection(selection, sources[1]);
    EXPECT_EQ(ids(selection), QStringList{"main"});

    // One offered and two new files: only the new ones are added and selected, the last picked first.
    auto offered = sources;
    const auto picked = pickedSources({QStringLiteral("g1.jpg"), QStringLiteral("n1.png"), QStringLiteral("n2.png")},
                                      {QStringLiteral("a/g1.jpg"), QStringLiteral("a/b/n1.png"), QStringLiteral("n2.png/")},
                                      1700000000000);
    EXPECT_EQ(picked[1].id, "external_1700000000000_1");
    EXPECT_EQ(picked[1].label, "n1.png");
    EXPECT_EQ(picked[2].label, "n2.png");
    ASSERT_TRUE(mergePickedSources(offered, selection, picked));
    EXPECT_EQ(ids(offered), (QStringList{"external_1700000000000_1", "external_1700000000000_2", "main", "media_0"}));
    EXPECT_EQ(ids(selection), (QStringList{"external_1700000000000_2", "external_1700000000000_1", "main"}));

    // Only files already offered: nothing changes.
    const auto before = selection;
    EXPECT_FALSE(mergePickedSources(offered, selection, pickedSources({QStringLiteral("m.jpg")}, {}, 1)));
    EXPECT_EQ(selection, before);
}

TEST(WizardTemplate, DefaultsFillOnlyMissingOrNullValues)
{
    const Json props = Json::parse(R"({"a":"kept","b":null})");
    const Json schema = Json::parse(
        R"({"a":{"default":"x"},"b":{"default":"y"},"c":{"default":3},"d":{"default":null},"e":"not a map"})");
    EXPECT_EQ(templateValues(props, schema).dump(), R"({"a":"kept","b":"y","c":3})");
}

TEST(WizardPrompt, VariablesFillPlaceholdersAndAreListed)
{
    const Json schema = Json::parse(
        R"({"item":{"name":"Item","placeholder":"{{item}}"},"mood":{"name":"Mood"},"main_color":{},"count":{"placeholder":"{{n}}"}})");
    const struct {
        const char* values;
        QString custom;
        QString expected;
    } cases[] = {
        {R"({"item":"vase","mood":"  "})", "   ", "A vase on marble\n\nTemplate variables\n- Item: vase"},
        {R"({"item":" ","mood":""})", "", "A {{item}} on marble"},
        {R"({"main_color":"red","count":2,"extra":"ignored"})", " glossy ",
         "A {{item}} on marble\n\nTemplate variables\n- Main color: red\n- Count: 2\n\nglossy"},
        {R"({"item":true})", "", "A true on marble\n\nTemplate variables\n- Item: true"},
    };
    for (const auto& c : cases) {
        const PromptInput input{QStringLiteral("  A {{item}} on marble"), schema, Json::parse(c.values), c.custom,
                                QStringLiteral("Template variables")};
        EXPECT_EQ(renderPrompt(input), c.expected) << c.values;
    }
    EXPECT_EQ(displayNameForKey(QStringLiteral("main_color")), "Main color");
    EXPECT_EQ(valueText(Json::parse(R"([1,"a",{"k":false}])")), "[1, a, {k: false}]");
}

TEST(WizardGeneration, AttachmentsAreTheSelectionWithLabelsThenTheTemplates)
{
    const std::vector<ProductImagePromptSource> selection = {{"media_1", "g.jpg", "Gallery image 2", 1, false},
                                                             {"main", "m.jpg", "Main image", std::nullopt, true}};
    Attachment style;
    style.value = "style.png";
    style.label = "Style";
    const auto attachments = generationAttachments(
        selection, [](const QString& id) { return id == "main" ? QStringLiteral("Front") : QStringLiteral("Side"); },
        {style});
    ASSERT_EQ(attachments.size(), 3u);
    EXPECT_EQ(attachments[0].value, "g.jpg");
    EXPECT_EQ(attachments[0].label, "Side");
    EXPECT_EQ(attachments[1].label, "Front");
    EXPECT_EQ(attachments[2], style);
}

TEST(WizardGeneration, RecordsEndOrWait)
{
    using K = PollOutcome::Kind;
    const struct {
        const char* record;
        K kind;
        QString text;
    } cases[] = {
        {R"({"status":"completed","generatedImageUrl":"https://x/a.png"})", K::done, "https://x/a.png"},
        {R"({"status":"published","generatedImageUrl":"https://x/b.png"})", K::done, "https://x/b.png"},
        {R"({"status":"completed","generatedImageUrl":""})", K::waiting, ""},
        {R"({"status":"pending"})", K::waiting, ""},
        {R"({"status":"failed","error":"Bad","configs":{"error":"Other"}})", K::failed, "Bad"},
        {R"({"status":"failed","configs":{"error":"Model overloaded"}})", K::failed, "Model overloaded"},
        {R"({"status":"cancelled"})", K::failed, ""},
    };
    for (const auto& c : cases) {
        const PollOutcome outcome = readGenerationRecord(Json::parse(c.record));
        EXPECT_EQ(outcome.kind, c.kind) << c.record;
        EXPECT_EQ(outcome.text, c.text) << c.record;
    }
}

HttpException rejected(const std::string& body)
{
    HttpResponse response;
    response.statusCode = 422;
    response.body = QByteArray::fromStdString(body);
    return HttpException(HttpException::Kind::BadResponse, "HttpException: 422 Unprocessable", response);
}

TEST(WizardGeneration, FailureTexts)
{
    const std::unique_ptr<i18n::Translations> english =
        i18n::Translations::create(i18n::TranslationTable::parse(i18n::embeddedTable(i18n::AppLocale::en), i18n::AppLocale::en));
    const ErrorTexts texts{QStringLiteral("Image generation failed.")};
    const auto of = [&](auto error) { return generationErrorMessage(std::make_exception_ptr(error), texts).in(*english); };
    EXPECT_EQ(of(rejected(R"({"message":"Quota exceeded"})")), "Quota exceeded");
    EXPECT_EQ(of(rejected(R"({"error":"Busy","message":"ignored"})")), "Busy");
    EXPECT_EQ(of(rejected(R"({"error":""})")), "Image generation failed.");  // never the status line
    EXPECT_EQ(of(HttpException(HttpException::Kind::Transport, "Connection refused")), "Connection refused");
    EXPECT_EQ(of(WordedFailure(QStringLiteral("Image generation is taking too long. Please try again."))),
              "Image generation is taking too long. Please try again.");
    EXPECT_EQ(of(rejected(R"({"message":"Exception:  "})")), "Image generation failed.");
    EXPECT_EQ(of(std::runtime_error("  Exception ")), "Image generation failed.");
    EXPECT_EQ(of(std::runtime_error("")), "Image generation failed.");
    EXPECT_EQ(of(std::runtime_error("unexpected answer shape")), "Image generation failed.");  // a program's own text
    EXPECT_EQ(cleanedErrorText(QStringLiteral("Exception: SocketException: refused"), QString()), "refused");
}

TEST(WizardExport, NamesAndExtensions)
{
    const struct {
        const char* url;
        const char* extension;
    } cases[] = {{"https://cdn.x/out.WEBP?sig=1", "webp"}, {"https://cdn.x/a/b.JPEG?x=1#f", "jpg"},
                 {"https://cdn.x/a.jpg", "jpg"},          {"https://cdn.x/image", "png"},
                 {"  ", "png"},                            {"https://cdn.x/a.webp.png", "png"}};
    for (const auto& c : cases)
        EXPECT_EQ(fileExtensionFromUrl(QString::fromLatin1(c.url)), QLatin1String(c.extension)) << c.url;
    EXPECT_EQ(defaultGeneratedImageFileName(QDateTime(QDate(2025, 3, 5), QTime(9, 7))),
              "product_ai_image_20250305_0907.png");
    EXPECT_EQ(defaultGeneratedImageFileName(QDateTime(QDate(2025, 6, 9), QTime(16, 4))),
              "product_ai_image_20250609_1604.png");
}

TEST(WizardExport, OnlyHttpsOrLoopbackImagesAreRead)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {{"https://cdn.example/a.png", true}, {"http://127.0.0.1:3333/a.png", true},
                 {"http://localhost/a.png", true},    {"http://[::1]/a.png", true},
                 {"http://cdn.example/a.png", false}, {"file:///etc/passwd", false},
                 {"qrc:/fonts/a.png", false},         {"data:image/png;base64,AAAA", false},
                 {"ftp://host/a.png", false},         {"https:///nohost", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isFetchableImageUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
}

TEST(WizardGrid, ColumnsFollowTheWidth)
{
    const std::pair<int, int> cases[] = {{320, 2}, {499, 2}, {500, 3}, {959, 3}, {960, 4},
                                         {1279, 4}, {1280, 5}, {1919, 5}, {1920, 6}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(templateGridColumns(width), columns) << width;
}

}  // namespace
}  // namespace selvo::ui::image_wizard
