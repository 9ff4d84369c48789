// The rules of the carrier setup as tables: fee answers to rates tables, the
// fee numbers, the MDM country query and price names.
#include "selvo/delivery/integration_api/carrier_fee_readers.h"
#include "selvo/core/errors.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_summary.h"
#include "selvo_deroruda/src/integrations/carriers/rates_copy.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

TEST(EcotrackRules, AmountsAreWholeNumbersAndRefusalsReadAsExceptions)
{
    EXPECT_EQ(ecotrackAmountText(0, QStringLiteral("DZD")), "0 DZD");
    EXPECT_EQ(ecotrackAmountText(999.5, QStringLiteral("DZD")), "1000 DZD");
    EXPECT_EQ(ecotrackAmountText(1250.6, QStringLiteral("DZD")), "1251 DZD");
    EXPECT_EQ(ecotrackAmountText(-2.5, QString::fromUtf8("دج")), QString::fromUtf8("-3 دج"));
    EXPECT_EQ(ecotrackAmountText(1234567, QStringLiteral("DZD")), "1234567 DZD");
    EXPECT_EQ(ecotrackFailureText(std::make_exception_ptr(SelvoError("Failed to fetch financial data"))),
              "Exception: Failed to fetch financial data");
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

}  // namespace
}  // namespace selvo::ui::integrations
