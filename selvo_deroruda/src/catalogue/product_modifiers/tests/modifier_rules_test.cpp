// The modifiers panel's list rules, the forms' rules and building, and the
// integrations record's rows and summary.
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_rules.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace selvo::ui::modifiers {
namespace {

ProductOffer offer(const std::string& code, const std::string& title)
{
    return ProductOffer{.code = code, .title = title, .price = Number(100)};
}

std::vector<std::string> codes(const List<ProductOffer>& list)
{
    std::vector<std::string> out;
    for (const ProductOffer& o : list)
        out.push_back(o.code);
    return out;
}

TEST(ModifierLists, ReorderMovesToTheDropIndex)
{
    const List<ProductOffer> list{offer("A", "a"), offer("B", "b"), offer("C", "c")};
    struct Case {
        int from, to;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 3, {"B", "C", "A"}},  // the first to the end becomes the third
        {2, 0, {"C", "A", "B"}},
        {0, 2, {"B", "A", "C"}},
        {1, 1, {"A", "B", "C"}},
        {5, 0, {"A", "B", "C"}},  // out of range: unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(reordered(list, c.from, c.to)), c.expected) << c.from << "->" << c.to;
}

TEST(ModifierLists, EqualItemsAreRemovedTogetherAndTheFirstIsEdited)
{
    const List<ProductOffer> list{offer("A", "same"), offer("B", "b"), offer("A", "same")};
    EXPECT_EQ(codes(withoutEqual(list, offer("A", "same"))), (std::vector<std::string>{"B"}));
    const auto edited = withFirstReplaced(list, offer("A", "same"), offer("Z", "z"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(codes(*edited), (std::vector<std::string>{"Z", "B", "A"}));
    EXPECT_FALSE(withFirstReplaced(list, offer("Q", "gone"), offer("Z", "z")));
    EXPECT_TRUE(withoutEqual(List<ProductOffer>{offer("A", "a")}, offer("A", "a")).empty());
}

TEST(ModifierCards, PriceTextKeepsTheStoredNumber)
{
    EXPECT_EQ(priceText(std::nullopt, QStringLiteral("DA")), QStringLiteral("0 DA"));
    EXPECT_EQ(priceText(Number(1500), QString()), QStringLiteral("1500 "));
    EXPECT_EQ(priceText(Number(99.5), QStringLiteral("DA")), QStringLiteral("99.5 DA"));
    EXPECT_EQ(priceText(Number(250.0), QStringLiteral("DA")), QStringLiteral("250.0 DA"));
}

TEST(OfferForm, GeneratedCodesAreSixCapitalsStartingWithALetter)
{
    const QRegularExpression form(QStringLiteral("^[A-Z][A-Z0-9]{5}$"));
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(form.match(newOfferCode()).hasMatch());
}

TEST(OfferForm, InputFiltersAndNumbers)
{
    EXPECT_EQ(priceInputFilter(QStringLiteral("12.5.3")), QStringLiteral("12.5"));
    EXPECT_EQ(priceInputFilter(QStringLiteral("1a2")), QStringLiteral("1"));
    EXPECT_EQ(priceInputFilter(QStringLiteral(".5")), QStringLiteral(".5"));
    EXPECT_EQ(parseWholeNumber(QStringLiteral(" 12 ")), 12);
    EXPECT_FALSE(parseWholeNumber(QStringLiteral("99999999999999999999")));
    EXPECT_FALSE(parseWholeNumber(QStringLiteral("1.5")));
    EXPECT_EQ(numberFieldText(Number(250)), QStringLiteral("250"));
    EXPECT_EQ(numberFieldText(Number(99.5)), QStringLiteral("99.5"));
    EXPECT_EQ(numberFieldText(Number(250.0)), QStringLiteral("250.0"));
}

const FormTexts kTexts{QStringLiteral("code?"),   QStringLiteral("title?"), QStringLiteral("100!"),
                       QStringLiteral("200!"),    QStringLiteral("price?"), QStringLiteral("addon price?"),
                       QStringLiteral("addon?"),  QStringLiteral("whole"),  QStringLiteral(">=0"),
                       QStringLiteral(">=1"),     QStringLiteral(">min")};

TEST(OfferForm, RulesInOrder)
{
    const OfferFormInput valid{QStringLiteral("ABC123"), QStringLiteral("Two"), {}, QStringLiteral("0"),
                               QStringLiteral("1"), {}};
    EXPECT_TRUE(validateOffer(valid, kTexts).ok());
    struct Case {
        const char* what;
        OfferFormInput input;
        std::optional<QString> OfferFormMessages::*field;
        QString message;
    } cases[] = {
        {"empty code", {QStringLiteral("  "), valid.title, {}, valid.price, valid.minimum, {}}, &OfferFormMessages::code, QStringLiteral("code?")},
        {"blank title", {valid.code, QStringLiteral("   "), {}, valid.price, valid.minimum, {}}, &OfferFormMessages::title, QStringLiteral("title?")},
        {"long description", {valid.code, valid.title, QString(201, u'x'), valid.price, valid.minimum, {}}, &OfferFormMessages::description, QStringLiteral("200!")},
        {"empty price", {valid.code, valid.title, {}, QString(), valid.minimum, {}}, &OfferFormMessages::price, QStringLiteral("price?")},
        {"lone point", {valid.code, valid.title, {}, QStringLiteral("."), valid.minimum, {}}, &OfferFormMessages::price, QStringLiteral("whole")},
        {"minimum 0", {valid.code, valid.title, {}, valid.price, QStringLiteral("0"), {}}, &OfferFormMessages::minimum, QStringLiteral(">=1")},
        {"maximum below", {valid.code, valid.title, {}, valid.price, QStringLiteral("3"), QStringLiteral("2")}, &OfferFormMessages::maximum, QStringLiteral(">min")},
    };
    for (const Case& c : cases) {
        const OfferFormMessages messages = validateOffer(c.input, kTexts);
        EXPECT_EQ(messages.*c.field, c.message) << c.what;
        EXPECT_FALSE(messages.ok()) << c.what;
    }
    // A maximum equal to the minimum passes; with no minimum any maximum does.
    EXPECT_TRUE(validateOffer({valid.code, valid.title, {}, valid.price, QStringLiteral("3"), QStringLiteral("3")}, kTexts).ok());
    EXPECT_TRUE(validateOffer({valid.code, valid.title, {}, valid.price, QString(), QStringLiteral("0")}, kTexts).ok());
}

TEST(OfferForm, BuildsTheOfferFromTheTexts)
{
    const ProductOffer built = offerOf({QStringLiteral("  ab12 "), QStringLiteral(" Two "), QStringLiteral("   "),
                                        QStringLiteral("99.5"), QString(), QStringLiteral("4")},
                                       true);
    EXPECT_EQ(built.code, "ab12");
    EXPECT_EQ(built.title, "Two");
    EXPECT_FALSE(built.subtitle);
    ASSERT_TRUE(built.price);
    EXPECT_FALSE(built.price->isWhole());
    EXPECT_EQ(built.price->toDouble(), 99.5);
    EXPECT_FALSE(built.minQuantity);
    EXPECT_EQ(built.maxQuantity, Number(4));
    EXPECT_TRUE(built.freeShipping);
}

TEST(AddonForm, RulesBuildingAndFolder)
{
    const AddonFormMessages empty = validateAddon({QString(), QString(), QString(), {}, {}, {}}, kTexts);
    EXPECT_EQ(empty.title, QStringLiteral("addon?"));
    EXPECT_EQ(empty.price, QStringLiteral("addon price?"));
    EXPECT_TRUE(validateAddon({QStringLiteral("Box"), {}, QStringLiteral("0"), {}, {}, {}}, kTexts).ok());
    const ProductAddon addon = addonOf({QStringLiteral("Box"), {}, QStringLiteral("250"), {}, {}, {}}, std::nullopt);
    EXPECT_EQ(addon.price, Number(250));
    EXPECT_FALSE(addon.stock);
    EXPECT_FALSE(addon.min);
    EXPECT_FALSE(addon.max);
    EXPECT_FALSE(addon.photoUrl);
    EXPECT_EQ(addonImageFolder(std::nullopt), QStringLiteral("products/draft/addons"));
    EXPECT_EQ(addonImageFolder(QStringLiteral("p1")), QStringLiteral("products/p1/addons"));
    EXPECT_EQ(addonImageFolder(QStringLiteral("../x")), QStringLiteral("products/draft/addons"));
}

const IntegrationTexts kIntegrationTexts{
    .metaPixel = QStringLiteral("Meta Pixel"), .tiktokPixel = QStringLiteral("TikTok Pixel"),
    .googleSheets = QStringLiteral("Google Sheets"), .paymentMethod = QStringLiteral("Payment method"),
    .noPixelEnabled = QStringLiteral("No pixel enabled"), .notSpecified = QStringLiteral("Not specified"),
    .sheet = QStringLiteral("Sheet:"), .sheetName = QStringLiteral("Sheet name:"), .disabled = QStringLiteral("Disabled"),
    .enabledDefault = QStringLiteral("Enabled - default"),
    .enabledWith = [](const QString& methods) { return QStringLiteral("Enabled - ") + methods; }};

TEST(Integrations, RowSubtitles)
{
    EXPECT_FALSE(rowSubtitle(std::nullopt, IntegrationRow::metaPixel, kIntegrationTexts));
    EXPECT_EQ(rowSubtitle(std::nullopt, IntegrationRow::googleSheets, kIntegrationTexts), QStringLiteral("Not specified"));
    EXPECT_EQ(rowSubtitle(std::nullopt, IntegrationRow::paymentMethod, kIntegrationTexts), QStringLiteral("Disabled"));
    IntegrationsData record;
    record.metaPixelData = MetaPixelData{.enabled = false, .ids = List<std::string>{"px1", "px2"}};
    record.tiktokPixelData = TiktokPixelData{.ids = List<std::string>{}};
    record.googleSheetsData = GoogleSheetsData{.sheetName = "Orders", .spreadsheetId = "1AbCdEfGhI"};
    record.paymentMethodData = PaymentMethodData{.enabled = true, .methodIds = List<std::string>{"cod", "card"}};
    EXPECT_EQ(rowSubtitle(record, IntegrationRow::metaPixel, kIntegrationTexts), QStringLiteral("px1 | px2"));
    EXPECT_EQ(rowSubtitle(record, IntegrationRow::tiktokPixel, kIntegrationTexts), QStringLiteral("No pixel enabled"));
    EXPECT_EQ(rowSubtitle(record, IntegrationRow::googleSheets, kIntegrationTexts),
              QStringLiteral("Sheet: 1AbCdE...\nSheet name: Orders"));
    EXPECT_EQ(rowSubtitle(record, IntegrationRow::paymentMethod, kIntegrationTexts), QStringLiteral("Enabled - cod, card"));
    record.googleSheetsData = GoogleSheetsData{.sheetName = "Orders"};
    record.paymentMethodData = PaymentMethodData{.enabled = true};
    EXPECT_EQ(rowSubtitle(record, IntegrationRow::googleSheets, kIntegrationTexts),
              QStringLiteral("Not specified\nSheet name: Orders"));
    EXPECT_EQ(rowSubtitle(record, IntegrationRow::paymentMethod, kIntegrationTexts), QStringLiteral("Enabled - default"));
}

TEST(Integrations, SummaryAndRemoval)
{
    EXPECT_EQ(integrationsSummary(std::nullopt, kIntegrationTexts), QStringLiteral("No pixel enabled"));
    IntegrationsData record;
    record.metaPixelData = MetaPixelData{};
    record.googleSheetsData = GoogleSheetsData{};
    record.tiktokPixelData = TiktokPixelData{.enabled = false};
    record.customFieldsData = CustomFieldsIntegrationData{};
    EXPECT_EQ(integrationsSummary(record, kIntegrationTexts),
              QStringLiteral("Meta Pixel \u00B7 TikTok Pixel \u00B7 Google Sheets"));
    const auto removed = withoutMember(record, IntegrationRow::metaPixel);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->metaPixelData);
    EXPECT_TRUE(removed->customFieldsData);
    EXPECT_TRUE(removed->tiktokPixelData);
    EXPECT_FALSE(withoutMember(std::nullopt, IntegrationRow::metaPixel));
    IntegrationsData custom;
    custom.customFieldsData = CustomFieldsIntegrationData{};
    EXPECT_EQ(integrationsSummary(custom, kIntegrationTexts), QStringLiteral("No pixel enabled"));
}

}  // namespace
}  // namespace selvo::ui::modifiers
