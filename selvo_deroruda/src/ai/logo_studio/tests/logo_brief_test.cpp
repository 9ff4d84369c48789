#include "selvo_deroruda/src/ai/logo_studio/logo_brief.h"

#include <gtest/gtest.h>

namespace selvo::ui::logo_studio {
namespace {

const QString kDash = QString(QChar(0x2014));
const QString kAssetLine = QStringLiteral(
    "Deliver a single isolated logo asset only (flat vector identity quality). Transparent PNG; centered with padding "
    "for circular social profile crops. No mockups, scenes, photos, or extra graphics.");
const QString kOrganicLine = "Visual style: soft organic curves" + kDash + "still a single simple mark, no illustrated scenes.";
const QString kTechLine = "Visual style: crisp tech logomark" + kDash + "clean geometry, startup-grade simplicity.";
const QString kSquareLine = QStringLiteral(
    "Companion square icon: only the mark on transparent PNG, centered with even padding inside the square.");
const QString kCompanion = QStringLiteral(" Companion app icon aligned with brand colors and typography language.");

Attachment logoAttachment(AttachmentKind kind, std::string value)
{
    return Attachment{.kind = kind, .value = std::move(value)};
}

// A full briefing: Nour, argan oil soaps, Organic, red off, blue and
// green on, 16:9, model m1, four kinds of reference.
LogoBriefAnswers nour()
{
    return LogoBriefAnswers{
        .logoName = QStringLiteral("Nour"),
        .brief = QStringLiteral("argan oil soaps"),
        .stylePreset = LogoStylePreset::organic,
        .palette = {{QStringLiteral("lp0"), 0xFFFF0000u, false},
                    {QStringLiteral("lp1"), 0xFF0000FFu, true},
                    {QStringLiteral("lp2"), 0xFF2E7D32u, true}},
        .attachments = {logoAttachment(AttachmentKind::image, "https://cdn.example/ref.png"),
                        logoAttachment(AttachmentKind::url, "https://nour.example"),
                        logoAttachment(AttachmentKind::product, "p2"),
                        logoAttachment(AttachmentKind::audio, "https://cdn.example/voice.wav")},
        .imageModelId = QStringLiteral("m1"),
        .aspectRatio = QStringLiteral("16:9"),
    };
}

TEST(LogoBriefTest, DescriptionLines)
{
    struct Case {
        const char* name;
        QString stem;
        std::optional<LogoIconMaskHint> hint;
        LogoStylePreset preset;
        QStringList lines;
    } cases[] = {
        {"stem, asset, style", "Nour " + kDash + " argan oil soaps", std::nullopt, LogoStylePreset::organic,
         {"Nour " + kDash + " argan oil soaps", kAssetLine, kOrganicLine}},
        {"stem trimmed", QStringLiteral("  Acme  "), std::nullopt, LogoStylePreset::tech, {"Acme", kAssetLine, kTechLine}},
        {"empty stem starts with the asset line", QStringLiteral("   "), std::nullopt, LogoStylePreset::tech,
         {kAssetLine, kTechLine}},
        {"mask line last", "Acme" + kCompanion, LogoIconMaskHint::square, LogoStylePreset::tech,
         {"Acme" + kCompanion, kAssetLine, kTechLine, kSquareLine}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeLogoGenerationDescription(c.stem, c.hint, c.preset).split(QLatin1Char('\n')), c.lines) << c.name;
    // Every preset has its own line.
    QStringList lines;
    for (LogoStylePreset preset : kLogoStylePresets)
        lines << composeLogoGenerationDescription({}, std::nullopt, preset).section(QLatin1Char('\n'), 1);
    lines.removeDuplicates();
    EXPECT_EQ(lines.size(), 6);
}

TEST(LogoBriefTest, StemAndNameBase)
{
    struct Case {
        QString name;
        QString brief;
        QString stem;
        QString base;
    } cases[] = {
        {QStringLiteral("  Nour  "), QStringLiteral(""), QStringLiteral("Nour"), QStringLiteral("Nour")},
        {QStringLiteral("Nour"), QStringLiteral(" soaps "), "Nour " + kDash + " soaps", QStringLiteral("Nour")},
        {QStringLiteral(" "), QStringLiteral("soaps"), " " + kDash + " soaps", QStringLiteral("logo")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("logo")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brandStem(c.name, c.brief), c.stem) << c.name.toStdString();
        EXPECT_EQ(apiLogoNameBase(c.name), c.base) << c.name.toStdString();
    }
}

TEST(LogoBriefTest, MainAndIconRequests)
{
    const LogoRequest main = mainLogoRequest(nour());
    EXPECT_EQ(main.logoName, QStringLiteral("Nour"));
    EXPECT_EQ(main.aspectRatio, QStringLiteral("16:9"));
    EXPECT_EQ(main.imageModel, QStringLiteral("m1"));
    EXPECT_EQ(main.colors, (std::vector<std::uint32_t>{4278190335u, 4281236786u}));
    ASSERT_EQ(main.attachments.size(), 2u);
    EXPECT_EQ(main.attachments[0].value, "https://cdn.example/ref.png");
    EXPECT_EQ(main.attachments[1].value, "p2");
    EXPECT_EQ(main.description.split(QLatin1Char('\n')),
              (QStringList{"Nour " + kDash + " argan oil soaps", kAssetLine, kOrganicLine}));

    LogoBriefAnswers answers = nour();
    answers.iconMaskHint = LogoIconMaskHint::square;
    const LogoRequest icon = iconVariantRequest(answers);
    EXPECT_EQ(icon.logoName, QStringLiteral("Nour icon"));
    EXPECT_EQ(icon.aspectRatio, QStringLiteral("1:1"));
    EXPECT_EQ(icon.colors, main.colors);
    EXPECT_EQ(icon.attachments, main.attachments);
    EXPECT_EQ(icon.description.split(QLatin1Char('\n')),
              (QStringList{"Nour " + kDash + " argan oil soaps" + kCompanion, kAssetLine, kOrganicLine, kSquareLine}));

    // Nothing named: "logo icon" and a "Brand" stem; no model until one is chosen.
    answers.logoName = QStringLiteral("  ");
    answers.brief.clear();
    answers.imageModelId.reset();
    const LogoRequest blank = iconVariantRequest(answers);
    EXPECT_EQ(blank.logoName, QStringLiteral("logo icon"));
    EXPECT_TRUE(blank.description.startsWith("Brand" + kCompanion + "\n"));
    EXPECT_FALSE(blank.imageModel.has_value());
}

TEST(LogoBriefTest, AttachmentFilterKeepsImagesWithAddressStoresAndProducts)
{
    const std::vector<Attachment> given = {logoAttachment(AttachmentKind::image, ""),
                                           logoAttachment(AttachmentKind::image, "https://a/1.png"),
                                           logoAttachment(AttachmentKind::url, "https://a"),
                                           logoAttachment(AttachmentKind::store, "s1"),
                                           logoAttachment(AttachmentKind::audio, "https://a/v.wav")};
    const auto kept = filterAttachmentsForLogoApi(given);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0], given[1]);
    EXPECT_EQ(kept[1], given[3]);
    EXPECT_TRUE(filterAttachmentsForLogoApi({given[0], given[2], given[4]}).empty());
}

TEST(LogoBriefTest, RecordReadings)
{
    using Kind = LogoRecordReading::Kind;
    struct Case {
        const char* record;
        LogoRecordReading reading;
    } cases[] = {
        {R"({"status":"processing"})", {Kind::running, {}}},
        {R"({"status":"pending","generatedImageUrl":"https://s/x.png"})", {Kind::running, {}}},
        {R"({"status":"failed"})", {Kind::failed, QString()}},
        {R"({"status":"failed","error":"Content policy"})", {Kind::failed, QStringLiteral("Content policy")}},
        {R"({"status":"published","generatedImageUrl":"https://s/nour.png"})", {Kind::finished, QStringLiteral("https://s/nour.png")}},
        {R"({"status":"completed","generatedImageUrl":"","generations":[{"imageUrl":"https://s/1.png"},"text",
            {"generatedImageUrl":"https://s/3.png"}]})",
         {Kind::finished, QStringLiteral("https://s/3.png")}},
        // An empty imageUrl is present, so generatedImageUrl beside it is not read.
        {R"({"status":"completed","generations":[{"imageUrl":"","generatedImageUrl":"https://s/3.png"}]})",
         {Kind::completedWithoutUrl, {}}},
        {R"({"status":"completed","generatedImageUrl":null,"generations":"none"})", {Kind::completedWithoutUrl, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readLogoRecord(Json::parse(c.record)), c.reading) << c.record;
}

TEST(LogoBriefTest, PaletteRules)
{
    std::vector<LogoPaletteEntry> palette = {{QStringLiteral("lp0"), 0xFFFF0000u, true},
                                             {QStringLiteral("lp1"), 0xFF0000FFu, false}};
    int seq = 2;
    // The last enabled colour stays on; a disabled one may be switched on.
    EXPECT_FALSE(setPaletteEnabled(palette, 0, false));
    EXPECT_TRUE(palette[0].enabled);
    EXPECT_TRUE(setPaletteEnabled(palette, 1, true));
    EXPECT_TRUE(setPaletteEnabled(palette, 0, false));
    EXPECT_EQ(enabledPaletteArgb(palette), (std::vector<std::uint32_t>{0xFF0000FFu}));

    // New keys keep growing; twelve entries at most; one at least.
    while (addPaletteColor(palette, seq, 0xFF123456u)) {
    }
    EXPECT_EQ(palette.size(), 12u);
    EXPECT_EQ(palette.back().key, QStringLiteral("lp11"));
    removePaletteAt(palette, 11);
    ASSERT_TRUE(addPaletteColor(palette, seq, 0xFF123456u));
    EXPECT_EQ(palette.back().key, QStringLiteral("lp12"));
    while (removePaletteAt(palette, 0)) {
    }
    EXPECT_EQ(palette.size(), 1u);

    // Removing the only enabled entry leaves none enabled.
    std::vector<LogoPaletteEntry> two = {{QStringLiteral("a"), 1, true}, {QStringLiteral("b"), 2, false}};
    removePaletteAt(two, 0);
    EXPECT_TRUE(enabledPaletteArgb(two).empty());

    std::vector<LogoPaletteEntry> rows = {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}};
    movePaletteEntry(rows, 0, 2);
    EXPECT_EQ(enabledPaletteArgb(rows), (std::vector<std::uint32_t>{2, 3, 1}));
}

TEST(LogoBriefTest, HexColours)
{
    struct Case {
        const char* text;
        QRgb parsed;
        bool dialogApplies;
    } cases[] = {
        {"#00ff00", 0xFF00FF00u, true},     {"#1565C0", 0xFF1565C0u, true},   {"80FF0000", 0x80FF0000u, true},
        {" ##1565C0 ", 0xFF1565C0u, true},  {"GGGGGG", 0xFF000000u, true},    {"GGGGGGGG", 0x00000000u, true},
        {"12345", 0xFFFF0000u, false},      {"#1565C0F", 0xFFFF0000u, false}, {"", 0xFFFF0000u, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseLogoHexColor(QString::fromLatin1(c.text)), c.parsed) << c.text;
        EXPECT_EQ(hexDialogColor(QString::fromLatin1(c.text)).has_value(), c.dialogApplies) << c.text;
    }
    EXPECT_EQ(colorToHex(0xFF1565C0u), QStringLiteral("FF1565C0"));
    EXPECT_EQ(colorToHex(0x0000000Au), QStringLiteral("0000000A"));
}

TEST(LogoBriefTest, RatioChoices)
{
    struct Case {
        std::vector<std::string> allowed;
        QStringList choices;
        QString fromSquare;
    } cases[] = {
        {{"4:5", "21:9"}, {"4:5"}, "4:5"},
        {{"16:9", "21:9"}, {"16:9"}, "16:9"},
        {{"21:9"}, {"1:1", "4:3", "3:4", "16:9", "9:16", "4:5"}, "1:1"},
        {{"9:16", "1:1", "4:3"}, {"1:1", "4:3", "9:16"}, "1:1"},
    };
    for (const Case& c : cases) {
        const QStringList choices = logoAspectRatioChoices(c.allowed);
        EXPECT_EQ(choices, c.choices);
        EXPECT_EQ(effectiveLogoAspectRatio(QStringLiteral("1:1"), choices), c.fromSquare);
    }
}

TEST(LogoBriefTest, FileBase)
{
    struct Case {
        QString name;
        QString base;
    } cases[] = {
        {QStringLiteral("Acme.png"), QStringLiteral("Acme")},
        {QStringLiteral("Acme.PNG"), QStringLiteral("Acme.PNG")},
        {QStringLiteral("  Nour Shop  "), QStringLiteral("Nour Shop")},
        {QStringLiteral("a/b:c*?"), QStringLiteral("abc")},
        {QStringLiteral("CON"), QStringLiteral("CON_")},
        {QStringLiteral("Shop."), QStringLiteral("Shop")},
        {QStringLiteral("///"), QStringLiteral("logo")},
        {QStringLiteral(""), QStringLiteral("logo")},
        {QString(160, QLatin1Char('x')), QString(150, QLatin1Char('x'))},
        {QString(149, QLatin1Char('x')) + QStringLiteral(" yy"), QString(149, QLatin1Char('x'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logoFileBase(c.name), c.base) << c.name.toStdString();
}

}  // namespace
}  // namespace selvo::ui::logo_studio
