#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/stores/store_configs.h"

#include "testing/json_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace selvo {

namespace {

using selvo::testing::keysOf;

constexpr std::string_view kFullConfigs = R"({
    "currencies": [{"code": "DZD", "symbol": "DA", "precision": 2, "rate": 1},
                   {"code": "EUR", "symbol": "€", "precision": 2, "rate": 0.0068}],
    "selectedCurrency": "EUR",
    "languages": [{"code": "ar", "name": "Arabic", "nativeName": "العربية", "rtl": true}],
    "defaultLanguage": "ar",
    "countries": [{"code": "DZ", "name": "Algeria", "nativeName": "الجزائر"}],
    "selectedCountry": "DZ",
    "customStatusMappings": [{"name": "Called", "code": "called", "color": 4283215696, "enabled": false,
                              "status": "review", "deliveryStatus": "delivering", "paymentStatus": "paid",
                              "next": ["confirmed", "Not answering"]}],
    "customStatusEnabled": true
})";

StoreConfigs configsOf(std::string_view text) { return parseModel<StoreConfigs>(text); }

}  // namespace

TEST(StoreConfigsTest, FullConfigsWriteEveryKeyAndReadBackEqual)
{
    const StoreConfigs configs = configsOf(kFullConfigs);
    const Json out = configs.toJson();
    EXPECT_EQ(keysOf(out), (std::vector<std::string>{"currencies", "selectedCurrency", "languages", "defaultLanguage",
                                                      "countries", "selectedCountry", "customStatusMappings",
                                                      "customStatusEnabled"}));
    EXPECT_EQ(keysOf(out["currencies"].at(0)), (std::vector<std::string>{"code", "symbol", "precision", "rate"}));
    EXPECT_EQ(keysOf(out["languages"].at(0)), (std::vector<std::string>{"code", "name", "nativeName", "rtl"}));
    EXPECT_EQ(keysOf(out["countries"].at(0)), (std::vector<std::string>{"code", "name", "nativeName"}));
    EXPECT_EQ(keysOf(out["customStatusMappings"].at(0)),
              (std::vector<std::string>{"name", "code", "color", "enabled", "status", "deliveryStatus",
                                        "paymentStatus", "next"}));
    // What the server sent comes back unchanged, rates included.
    EXPECT_EQ(out, Json::parse(kFullConfigs));
    EXPECT_EQ(out["currencies"].at(1)["rate"].dump(), "0.0068");

    const StoreConfigs again = modelFromJson<StoreConfigs>(out);
    EXPECT_EQ(again, configs);
    EXPECT_EQ(again.hash(), configs.hash());
    EXPECT_EQ(configs.customStatusMappings.front().color, 0xFF4CAF50);
    EXPECT_EQ(configs.customStatusMappings.front().status, OrderStatus::review);
    EXPECT_EQ(configs.toString().rfind("StoreConfigs(currencies: [StoreCurrencyConfig(code: DZD", 0), 0u);
    EXPECT_EQ(configs.customStatusMappings.front().toString().rfind("CustomStatusMapping(name: Called, ", 0), 0u);
}

TEST(StoreConfigsTest, OnlyCurrenciesIsRequired)
{
    const StoreConfigs configs = configsOf(R"({"currencies":[]})");
    EXPECT_TRUE(configs.currencies.empty());
    EXPECT_TRUE(configs.languages.empty());
    EXPECT_TRUE(configs.countries.empty());
    EXPECT_TRUE(configs.customStatusMappings.empty());
    EXPECT_FALSE(configs.selectedCurrency || configs.defaultLanguage || configs.selectedCountry);
    EXPECT_FALSE(configs.customStatusEnabled);
    EXPECT_EQ(configs.toJson().dump(),
              R"({"currencies":[],"selectedCurrency":null,"languages":[],"defaultLanguage":null,"countries":[],)"
              R"("selectedCountry":null,"customStatusMappings":[],"customStatusEnabled":false})");

    // A mapping with only its name: enabled, no statuses, and every key written back.
    const StoreConfigs mapped = configsOf(R"({"currencies":[],"customStatusMappings":[{"name":"Called"}]})");
    const CustomStatusMapping& mapping = mapped.customStatusMappings.front();
    EXPECT_TRUE(mapping.enabled);
    EXPECT_TRUE(mapping.next.empty());
    EXPECT_FALSE(mapping.status || mapping.deliveryStatus || mapping.paymentStatus);
    EXPECT_EQ(mapping.toJson().dump(),
              R"({"name":"Called","code":null,"color":null,"enabled":true,"status":null,"deliveryStatus":null,)"
              R"("paymentStatus":null,"next":[]})");
}

TEST(StoreConfigsTest, MalformedConfigsFailTheWholeRead)
{
    const char* cases[] = {
        R"({})",
        R"({"currencies":null})",
        R"({"currencies":{}})",
        R"({"currencies":[{"code":"DZD","symbol":"DA","precision":2}]})",
        R"({"currencies":[{"code":"DZD","symbol":"DA","precision":"2","rate":1}]})",
        R"({"currencies":[{"code":"DZD","symbol":null,"precision":2,"rate":1}]})",
        R"({"currencies":["DZD"]})",
        R"({"currencies":[],"selectedCurrency":5})",
        R"({"currencies":[],"languages":"ar"})",
        R"({"currencies":[],"languages":[{"code":"ar","name":"Arabic"}]})",
        R"({"currencies":[],"languages":[{"code":"ar","name":"Arabic","nativeName":"x","rtl":"yes"}]})",
        R"({"currencies":[],"countries":[{"code":"DZ","name":"Algeria"}]})",
        R"({"currencies":[],"customStatusMappings":[{"code":"x"}]})",
        R"({"currencies":[],"customStatusMappings":[{"name":"A","status":"shipped"}]})",
        R"({"currencies":[],"customStatusMappings":[{"name":"A","status":"Pending"}]})",
        R"({"currencies":[],"customStatusMappings":[{"name":"A","deliveryStatus":"lost"}]})",
        R"({"currencies":[],"customStatusMappings":[{"name":"A","paymentStatus":"refunded"}]})",
        R"({"currencies":[],"customStatusMappings":[{"name":"A","color":"#fff"}]})",
        R"({"currencies":[],"customStatusMappings":[{"name":"A","next":[1]}]})",
        R"({"currencies":[],"customStatusEnabled":"true"})",
    };
    for (const char* text : cases)
        EXPECT_THROW((void)configsOf(text), JsonReadError) << text;

    const auto status = configsOf(R"({"currencies":[],"customStatusMappings":[{"name":"A","status":null}]})");
    EXPECT_FALSE(status.customStatusMappings.front().status);
    try {
        (void)configsOf(R"({"currencies":[],"customStatusMappings":[{"name":"A","status":"shipped"}]})");
        ADD_FAILURE() << "an unknown status was read";
    } catch (const JsonReadError& error) {
        EXPECT_NE(std::string(error.what()).find("`shipped` is not one of the supported values: "), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("draft, pending, review"), std::string::npos) << error.what();
    }
}

TEST(StoreConfigsTest, IntegersTruncateAndRatesKeepTheirForm)
{
    const StoreConfigs configs = configsOf(R"({"currencies":[
        {"code":"A","symbol":"a","precision":2.9,"rate":1},
        {"code":"B","symbol":"b","precision":-1.5,"rate":1.5}],
        "customStatusMappings":[{"name":"X","color":4283215696.7}]})");
    EXPECT_EQ(configs.currencies[0].precision, 2);
    EXPECT_EQ(configs.currencies[1].precision, -1);
    EXPECT_EQ(configs.customStatusMappings[0].color, 4283215696);
    const Json out = configs.toJson();
    EXPECT_EQ(out["currencies"].at(0)["rate"].dump(), "1");
    EXPECT_EQ(out["currencies"].at(1)["rate"].dump(), "1.5");
    EXPECT_EQ(out["currencies"].at(0)["precision"].dump(), "2");
    EXPECT_EQ(out["customStatusMappings"].at(0)["color"].dump(), "4283215696");
}

TEST(StoreConfigsTest, SelectedCurrencyMatchesExactlyAndFirst)
{
    struct Case {
        const char* configs;
        const char* symbol;
    } cases[] = {
        {R"({"currencies":[{"code":"DZD","symbol":"DA","precision":2,"rate":1}],"selectedCurrency":"DZD"})", "DA"},
        {R"({"currencies":[{"code":"DZD","symbol":"DA","precision":2,"rate":1}],"selectedCurrency":"dzd"})", ""},
        {R"({"currencies":[{"code":"DZD","symbol":"DA","precision":2,"rate":1}]})", ""},
        {R"({"currencies":[],"selectedCurrency":"DZD"})", ""},
        {R"({"currencies":[{"code":"EUR","symbol":"first","precision":2,"rate":1},)"
         R"({"code":"EUR","symbol":"second","precision":2,"rate":1}],"selectedCurrency":"EUR"})",
         "first"},
    };
    for (const auto& c : cases) {
        const std::optional<StoreConfigs> configs = configsOf(c.configs);
        EXPECT_EQ(getCurrencySymbol(configs), c.symbol) << c.configs;
        EXPECT_EQ(getCurrency(configs).has_value(), std::string(c.symbol).size() > 0) << c.configs;
    }

    // Anything holding configs, as a store does.
    struct FakeStore {
        std::optional<StoreConfigs> configs;
    };
    EXPECT_FALSE(getCurrency(FakeStore{}));
    EXPECT_EQ(getCurrencySymbol(FakeStore{}), "");
    EXPECT_EQ(getCurrency(FakeStore{configsOf(cases[0].configs)})->code, "DZD");
}

TEST(StoreConfigsTest, CopyWithKeepsWhatIsNotGivenAndClearsAnExplicitNull)
{
    const StoreConfigs configs = configsOf(kFullConfigs);
    EXPECT_EQ(configs.copyWith([](StoreConfigs&) {}), configs);

    const StoreConfigs cleared = configs.copyWith([](StoreConfigs& c) {
        c.selectedCountry = std::nullopt;
        c.selectedCurrency = "DZD";
    });
    EXPECT_FALSE(cleared.selectedCountry);
    EXPECT_EQ(cleared.selectedCurrency, "DZD");
    EXPECT_EQ(cleared.languages, configs.languages);
    EXPECT_EQ(cleared.defaultLanguage, "ar");
    EXPECT_EQ(cleared.customStatusMappings, configs.customStatusMappings);
    EXPECT_EQ(configs.selectedCountry, "DZ");  // the original is unchanged
    EXPECT_EQ(cleared.toJson()["selectedCountry"].dump(), "null");
}

TEST(StoreConfigsTest, EqualityFollowsListOrder)
{
    const char* a = R"({"currencies":[{"code":"A","symbol":"a","precision":2,"rate":1},)"
                    R"({"code":"B","symbol":"b","precision":2,"rate":1}]})";
    const char* b = R"({"currencies":[{"code":"B","symbol":"b","precision":2,"rate":1},)"
                    R"({"code":"A","symbol":"a","precision":2,"rate":1}]})";
    EXPECT_NE(configsOf(a), configsOf(b));
    EXPECT_EQ(configsOf(a), configsOf(a));
    EXPECT_EQ(configsOf(a).hash(), configsOf(a).hash());
}

}  // namespace selvo
