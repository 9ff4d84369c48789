// The rules of the carrier setup as tables: fee answers to rates tables, the
// fee numbers, the MDM country query and price names, the Ecotrack company
// match, the ZR Express credential checks and the MDM key rule.
#include "selvo/delivery/integration_api/carrier_fee_readers.h"
#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_summary.h"
#include "selvo_deroruda/src/integrations/carriers/mdm_express_fields.h"
#include "selvo_deroruda/src/integrations/carriers/zrexpress_rules.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace selvo::ui::integrations {
namespace {

using nlohmann::ordered_json;

Json parse(const char* text)
{
    return Json::parse(text);
}

// Row i as JSON, for short comparisons.
ordered_json rowJson(const ShippingRatesTable& table, std::size_t i)
{
    const auto& row = table.at(i);
    if (!row)
        return nullptr;
    ordered_json out = ordered_json::array();
    for (const auto& cell : *row)
        out.push_back(cell ? ordered_json::parse(cell->toString()) : ordered_json());
    return out;
}

TEST(CarrierFees, FeeNumbersReadAsTheyAreWritten)
{
    struct Case {
        const char* json;
        const char* expected;  // the number's JSON, "null", or nullptr for a failure
    };
    const Case cases[] = {
        {"0", "0"},           {"\"0\"", "0"},        {"\" 450 \"", "450"}, {"\"450.5\"", "450.5"},
        {"450.5", "450.5"},   {"null", "null"},      {"\"-3\"", "-3"},     {"\"n/a\"", nullptr},
        {"\"\"", nullptr},    {"true", nullptr},     {"\"nan\"", nullptr}, {"\"inf\"", nullptr},
        {"\"1e400\"", nullptr}, {"[1]", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (!c.expected) {
            EXPECT_THROW((void)readFeeNumber(parse(c.json)), JsonReadError);
            continue;
        }
        const std::optional<Number> fee = readFeeNumber(parse(c.json));
        EXPECT_EQ(fee ? fee->toString() : std::string("null"), c.expected);
    }
}

TEST(CarrierFees, NoestAndEcotrackAnswersFillTheirWilayas)
{
    const ShippingRatesTable noest = noestRatesTable(parse(
        R"({"tarifs":{"delivery":{"16":{"tarif_stopdesk":"400","tarif":600},"0":{"tarif":1},"59":{"tarif":1},
            "9":{"tarif_stopdesk":null,"tarif":" 0 "}}}})"));
    ASSERT_EQ(noest.size(), 58u);
    EXPECT_EQ(rowJson(noest, 15), ordered_json::parse("[400,600]"));
    EXPECT_EQ(rowJson(noest, 8), ordered_json::parse("[null,0]"));
    EXPECT_EQ(rowJson(noest, 0), ordered_json::parse("[null,null]"));
    EXPECT_THROW((void)noestRatesTable(parse(R"({"tarifs":{"delivery":{"x":{"tarif":1}}}})")), JsonReadError);
    EXPECT_THROW((void)noestRatesTable(parse(R"({"tarifs":{}})")), JsonReadError);

    const ShippingRatesTable ecotrack = ecotrackRatesTable(parse(
        R"({"livraison":[{"wilaya_id":1,"tarif_stopdesk":300,"tarif":"500.5"},{"wilaya_id":0,"tarif":1},
            {"wilaya_id":59,"tarif":1}]})"));
    EXPECT_EQ(rowJson(ecotrack, 0), ordered_json::parse("[300,500.5]"));
    EXPECT_EQ(rowJson(ecotrack, 57), ordered_json::parse("[null,null]"));
    EXPECT_THROW((void)ecotrackRatesTable(parse(R"({"livraison":[{"wilaya_id":1,"tarif":"n/a"}]})")), JsonReadError);
    EXPECT_THROW((void)ecotrackRatesTable(parse(R"({"livraison":[{"wilaya_id":"1","tarif":1}]})")), JsonReadError);
    EXPECT_THROW((void)ecotrackRatesTable(parse(R"({"livraison":[5]})")), JsonReadError);
}

TEST(CarrierFees, TerritoryRatesKeepWilayaLevelsAndTheLaterEntry)
{
    const ShippingRatesTable table = territoryRatesTable(parse(R"({"rates":[
        {"toTerritoryLevel":"Wilaya","toTerritoryCode":16,"deliveryPrices":[
            {"deliveryType":"pickup-point","price":300},{"deliveryType":"HOME","price":"500"},
            {"deliveryType":"express","price":"x"}]},
        {"toTerritoryLevel":"wilaya","toTerritoryCode":"31","deliveryPrices":[{"deliveryType":"home","price":700}]},
        {"toTerritoryLevel":"commune","toTerritoryCode":5,"deliveryPrices":[{"deliveryType":"home","price":1}]},
        {"toTerritoryLevel":"wilaya","toTerritoryCode":"abc","deliveryPrices":[{"deliveryType":"home","price":1}]},
        {"toTerritoryLevel":"wilaya","toTerritoryCode":59,"deliveryPrices":[{"deliveryType":"home","price":1}]},
        {"toTerritoryLevel":"wilaya","toTerritoryCode":31,"deliveryPrices":[{"deliveryType":"home","price":800}]}
    ]})"));
    EXPECT_EQ(rowJson(table, 15), ordered_json::parse("[300,500]"));
    EXPECT_EQ(rowJson(table, 30), ordered_json::parse("[null,800]"));
    EXPECT_EQ(rowJson(table, 4), ordered_json::parse("[null,null]"));
    EXPECT_EQ(territoryRatesTable(Json()).size(), 58u);
    EXPECT_THROW((void)territoryRatesTable(parse(R"({"rates":[1]})")), JsonReadError);
    EXPECT_THROW((void)territoryRatesTable(parse(
                     R"({"rates":[{"toTerritoryLevel":"wilaya","toTerritoryCode":1,"deliveryPrices":[{"deliveryType":"home","price":"n/a"}]}]})")),
                 JsonReadError);
}

TEST(CarrierFees, MdmCountryQueryAndPriceName)
{
    const auto withCountry = [](std::optional<std::string> country) {
        Store store;
        if (country)
            store.configs = StoreConfigs{.selectedCountry = std::move(country)};
        return store;
    };
    EXPECT_EQ(mdmExpressFeesCountryQuery(withCountry(std::nullopt)), "DZA");
    EXPECT_EQ(mdmExpressFeesCountryQuery(withCountry("dz")), "DZA");
    EXPECT_EQ(mdmExpressFeesCountryQuery(withCountry(" ")), "DZA");
    EXPECT_EQ(mdmExpressFeesCountryQuery(withCountry("tn")), "TN");
    EXPECT_EQ(shippingPriceName(QStringLiteral("Procolis - "), QDate(2026, 3, 7)), "Procolis - 2026-03-07");
}

TEST(EcotrackRules, AddressesAreCutToSchemeAndHostAndOnlyHttpOrHttpsPass)
{
    const EcotrackHostTexts texts{QStringLiteral("empty"), QStringLiteral("invalid")};
    struct Case {
        const char* typed;
        const char* normalized;
        const char* message;  // nullptr: valid
    };
    const Case cases[] = {
        {"https://x.example.dz/a?b=1", "https://x.example.dz", nullptr},
        {"  x.example.dz ", "https://x.example.dz", nullptr},
        {"HTTP://X.Example.DZ:8080/p#f", "http://x.example.dz", nullptr},
        {"x.example.dz:8080", "https://x.example.dz", nullptr},
        {"//x.example.dz/path", "https://x.example.dz", nullptr},
        {"word", "https://", "invalid"},
        {"ftp://x.example.dz", "ftp://x.example.dz", "invalid"},
        {"   ", "https://", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(normalizeEcotrackUrl(QString::fromUtf8(c.typed)), QString::fromUtf8(c.normalized));
        const std::optional<QString> message = validateEcotrackHost(QString::fromUtf8(c.typed), texts);
        EXPECT_EQ(message.value_or(QString()), c.message ? QString::fromUtf8(c.message) : QString());
    }
}

TEST(EcotrackRules, AmountsAreWholeNumbersAndRefusalsReadInTheMerchantsLanguage)
{
    EXPECT_EQ(ecotrackAmountText(0, QStringLiteral("DZD")), "0 DZD");
    EXPECT_EQ(ecotrackAmountText(999.5, QStringLiteral("DZD")), "1000 DZD");
    EXPECT_EQ(ecotrackAmountText(1250.6, QStringLiteral("DZD")), "1251 DZD");
    EXPECT_EQ(ecotrackAmountText(-2.5, QString::fromUtf8("دج")), QString::fromUtf8("-3 دج"));
    EXPECT_EQ(ecotrackAmountText(1234567, QStringLiteral("DZD")), "1234567 DZD");
    // What the snack bar says after "Failed to load finance data: ": the server's words when it
    // gave any, else the translated reason, never the SDK's English or a bare status line.
    const QString unexplained = QStringLiteral("لم يذكر Ecotrack السبب");
    const auto answered = [](int status, const char* body) {
        return std::make_exception_ptr(HttpException(HttpException::Kind::BadResponse,
                                                     "HTTP " + std::to_string(status), HttpResponse{status, body, {}}));
    };
    const struct {
        const char* name;
        std::exception_ptr failure;
        QString shown;
    } cases[] = {
        {"the SDK's refusal", std::make_exception_ptr(SelvoError("Failed to fetch financial data")), unexplained},
        {"a bare status", answered(500, ""), unexplained},
        {"a status with the server's message", answered(500, R"({"message":"Ecotrack ne répond pas"})"),
         QStringLiteral("Ecotrack ne répond pas")},
        {"a refusal with violations", answered(422, R"({"errors":[{"message":"Jeton invalide"}]})"),
         QStringLiteral("Jeton invalide")},
        {"no answer", std::make_exception_ptr(HttpException(HttpException::Kind::Timeout, "انتهت المهلة")),
         QStringLiteral("انتهت المهلة")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ecotrackFailureText(c.failure, unexplained), c.shown);
    }
}

TEST(EcotrackSummary, MetricsAreCutRatiosHaveOneDecimalAndTheBarSplitsByThousandths)
{
    EXPECT_EQ(summaryMetricText(1234.99), "1234");
    EXPECT_EQ(summaryMetricText(-0.5), "0");
    EXPECT_EQ(summaryPercentText(0.4567), "45.7%");
    EXPECT_EQ(summaryPercentText(1.5), "150.0%");
    EXPECT_EQ(summaryPercentText(0), "0.0%");
    EXPECT_DOUBLE_EQ(summaryShare(0, 0), 0.0);
    EXPECT_EQ(summaryWeights(2, 1), std::make_pair(667, 333));
    EXPECT_EQ(summaryWeights(0, 0), std::make_pair(0, 0));
    EXPECT_EQ(summaryWeights(1, 0), std::make_pair(1000, 0));
}

// A courier's answer may hold any number: none of them may overflow the whole numbers the card shows.
TEST(EcotrackSummary, HugeAndLopsidedFiguresStayWithinTheCardsNumbers)
{
    EXPECT_EQ(summaryMetricText(1e20), "100000000000000000000");
    EXPECT_EQ(summaryMetricText(-1e20), "-100000000000000000000");
    const struct {
        const char* name;
        double a, b;
        std::pair<int, int> weights;
    } bars[] = {
        {"two huge amounts", 1e306, 1e306, {500, 500}},
        {"a sum that cancels out", 1e10, -1e10 + 1, {1000, 0}},
    };
    for (const auto& c : bars) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summaryWeights(c.a, c.b), c.weights);
    }
    const struct {
        double ratio;
        int value;
    } progress[] = {{0.4567, 457}, {5e6, 1000}, {-3, 0}, {std::nan(""), 0}};
    for (const auto& c : progress) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(summaryBarValue(c.ratio), c.value);
    }
}

TEST(EcotrackRules, CompaniesAreFoundByOriginAndFixUrlShowsForTextsThatChange)
{
    const auto& companies = ecotrackCompanies();
    ASSERT_EQ(companies.size(), 9u);
    EXPECT_EQ(companies.front().name, "48hr");
    EXPECT_EQ(companies.back().name, "Easy Ship");
    for (const auto& company : companies) {
        SCOPED_TRACE(company.name.toStdString());
        EXPECT_EQ(normalizeEcotrackUrl(company.baseUrl), company.baseUrl);
        EXPECT_EQ(findEcotrackCompanyName(company.baseUrl), company.name);
        EXPECT_EQ(findEcotrackCompanyName(company.baseUrl + QStringLiteral("/")), company.name);
        EXPECT_EQ(findEcotrackCompanyName(company.baseUrl.toUpper().replace(QStringLiteral("HTTPS://"), QStringLiteral("https://"))),
                  company.name);
    }
    const QString dhd = companies[2].baseUrl;
    EXPECT_EQ(findEcotrackCompanyName(dhd + QStringLiteral(":8443")), std::nullopt);
    EXPECT_EQ(findEcotrackCompanyName(std::nullopt), std::nullopt);
    EXPECT_EQ(findEcotrackCompanyName(QStringLiteral("https://other.example.dz")), std::nullopt);

    const struct {
        const char* text;
        bool suggested;
    } cases[] = {{"", false},
                 {"x.example.dz", true},
                 {"https://x.example.dz", false},
                 {"https://x.example.dz/", true},
                 {" https://x.example.dz", true},
                 {"https://x.example.dz:8080", true},
                 {"http://exa mple", true}};
    for (const auto& c : cases)
        EXPECT_EQ(shouldSuggestEcotrackFormat(QString::fromUtf8(c.text)), c.suggested) << c.text;
}

const ZrTexts kZrTexts{"key required", "key short", "tenant required", "tenant invalid",
                       "paste", "invalid json", "secret missing", "tenant missing"};

TEST(ZrexpressRules, TypedKeysNeedTwentyAndTenantsAVersionedUuid)
{
    EXPECT_EQ(validateZrApiKey(QStringLiteral("  "), kZrTexts), "key required");
    EXPECT_EQ(validateZrApiKey(QString(19, QLatin1Char('k')), kZrTexts), "key short");
    EXPECT_EQ(validateZrApiKey(QStringLiteral(" ") + QString(19, QLatin1Char('k')) + QStringLiteral(" "), kZrTexts),
              "key short");
    EXPECT_EQ(validateZrApiKey(QString(20, QLatin1Char('k')), kZrTexts), std::nullopt);
    const struct {
        const char* tenant;
        const char* message;
    } cases[] = {{"", "tenant required"},
                 {" 3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37 ", nullptr},
                 {"3F2B8C1E-7A4D-4E9B-A6C2-5D1E8F0B9A37", nullptr},
                 {"3f2b8c1e-7a4d-1e9b-b6c2-5d1e8f0b9a37", nullptr},
                 {"3f2b8c1e-7a4d-0e9b-a6c2-5d1e8f0b9a37", "tenant invalid"},
                 {"3f2b8c1e-7a4d-6e9b-a6c2-5d1e8f0b9a37", "tenant invalid"},
                 {"3f2b8c1e-7a4d-4e9b-c6c2-5d1e8f0b9a37", "tenant invalid"},
                 {"3f2b8c1e7a4d4e9ba6c25d1e8f0b9a37", "tenant invalid"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenant);
        EXPECT_EQ(validateZrTenantId(QString::fromUtf8(c.tenant), kZrTexts).value_or(QString()),
                  c.message ? QString::fromUtf8(c.message) : QString());
    }
    // The kit's rule of the settings panel takes any version, nothing around it.
    FieldRules rules;
    rules.uuidText = QStringLiteral("uuid");
    const FieldRule uuid = rules.uuid();
    EXPECT_FALSE(uuid(QStringLiteral("3f2b8c1e-7a4d-6e9b-c6c2-5d1e8f0b9a37")));
    const std::optional<Wording> padded = uuid(QStringLiteral(" 3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37 "));
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->in(selvo::testing::textsIn(i18n::AppLocale::en)), QStringLiteral("uuid"));
    EXPECT_FALSE(uuid(QString()));
}

TEST(ZrexpressRules, PastedJsonGivesTheTopLevelSecretAndTenantOrOneMessage)
{
    const QString uuid = QStringLiteral("3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37");
    const struct {
        QString text;
        std::optional<ZrCredentials> credentials;
        const char* error;
    } cases[] = {
        {QStringLiteral(R"({"secretKey":"abc","tenantId":"%1","other":1})").arg(uuid), ZrCredentials{"abc", uuid}, nullptr},
        {QStringLiteral(R"({"secretKey":12345,"tenantId":" %1 "})").arg(uuid), ZrCredentials{"12345", uuid}, nullptr},
        {QStringLiteral("   "), std::nullopt, "paste"},
        {QStringLiteral("{secretKey: abc}"), std::nullopt, "invalid json"},
        {QStringLiteral(R"(["secretKey"])"), std::nullopt, "invalid json"},
        {QStringLiteral("{}"), std::nullopt, "secret missing"},
        {QStringLiteral(R"({"secretKey":"   ","tenantId":"%1"})").arg(uuid), std::nullopt, "secret missing"},
        {QStringLiteral(R"({"secretKey":"abc"})"), std::nullopt, "tenant missing"},
        {QStringLiteral(R"({"data":{"secretKey":"abc","tenantId":"%1"}})").arg(uuid), std::nullopt, "secret missing"},
        {QStringLiteral(R"({"secretKey":"abc","tenantId":"t-1"})"), std::nullopt, "tenant invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ZrJsonReading reading = readZrexpressJson(c.text, kZrTexts);
        EXPECT_EQ(reading.credentials, c.credentials);
        EXPECT_EQ(reading.error.value_or(QString()), c.error ? QString::fromUtf8(c.error) : QString());
    }
    EXPECT_EQ(maskZrApiKey(QStringLiteral("0123456789")), "0123456789");
    EXPECT_EQ(maskZrApiKey(QStringLiteral("0123456789A")), "012345...789A");
}

TEST(MdmExpressRules, KeyRuleAndTheMemberKeepWhatTheFormHasNoControlFor)
{
    EXPECT_TRUE(mdmAuthPairOk(QString(8, QLatin1Char('k')), {}));
    EXPECT_FALSE(mdmAuthPairOk(QStringLiteral(" ") + QString(7, QLatin1Char('k')) + QStringLiteral(" "),
                               QString(19, QLatin1Char('b'))));
    EXPECT_TRUE(mdmAuthPairOk({}, QString(20, QLatin1Char('b'))));

    const MdmEntered entered{QString(), QString(20, QLatin1Char('b')), QStringLiteral("SLR-1"), QStringLiteral("STR-1"),
                             false, true};
    const MdmExpressDeliveryIntegration first = entered.member(std::nullopt, 1767225600123);
    EXPECT_EQ(first.id, "1767225600123");
    EXPECT_EQ(first.apiKey, std::nullopt);
    EXPECT_EQ(first.webhookSecret, std::nullopt);
    EXPECT_FALSE(first.silentMode);
    EXPECT_TRUE(first.metadata.empty());
    EXPECT_FALSE(first.active);
    EXPECT_TRUE(first.autoSend);
    MdmExpressDeliveryIntegration stored;
    stored.id = "mdm-7";
    stored.webhookSecret = "whsec";
    stored.silentMode = true;
    stored.metadata = JsonMap{{"k", Json(1)}};
    const MdmExpressDeliveryIntegration again = entered.member(stored, 1);
    EXPECT_EQ(again.id, "mdm-7");
    EXPECT_EQ(again.webhookSecret, "whsec");
    EXPECT_TRUE(again.silentMode);
    EXPECT_EQ(again.metadata, stored.metadata);
    EXPECT_EQ(again.mdmSellerId, "SLR-1");
    EXPECT_EQ(again.bearerToken, std::string(20, 'b'));
}

}  // namespace
}  // namespace selvo::ui::integrations
