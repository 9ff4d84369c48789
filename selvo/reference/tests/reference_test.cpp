#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/reference/city.h"
#include "selvo/reference/country.h"
#include "selvo/reference/currency.h"
#include "selvo/reference/state.h"

#include <gtest/gtest.h>

namespace selvo {

namespace {

constexpr std::string_view kCity =
    R"({"countryCode":"DZ","stateCode":"16","name":"Bab Ezzouar","createdAt":"2024-01-01T00:00:00Z")";

City city(std::string_view extra = {}) { return parseModel<City>(std::string(kCity) + std::string(extra) + "}"); }

}  // namespace

TEST(ReferenceTest, LocalesStayNullUnlessGiven)
{
    EXPECT_EQ(city().toJson().dump(),
              R"({"countryCode":"DZ","stateCode":"16","name":"Bab Ezzouar","metadata":{},"locales":null,)"
              R"("createdAt":"2024-01-01T00:00:00.000Z"})");
    EXPECT_EQ(city(R"(,"locales":{})").toJson()["locales"].dump(), "{}");
    EXPECT_EQ(city(R"(,"locales":{"ar":"باب الزوار","fr":"Bab Ezzouar"})").locales->at("ar"), "باب الزوار");
    EXPECT_EQ(city().id(), "DZ-16-Bab Ezzouar");
    for (const char* extra : {R"(,"locales":[])", R"(,"locales":{"ar":null})", R"(,"locales":{"ar":1})",
                              R"(,"stateCode":16)"})
        EXPECT_THROW((void)city(extra), JsonReadError) << extra;
}

TEST(ReferenceTest, StatesAndCountriesCompareLocalesByContent)
{
    const char* a = R"({"countryCode":"DZ","code":"16","name":"Alger","locales":{"ar":"الجزائر","fr":"Alger"},)"
                    R"("createdAt":"2024-01-01T00:00:00Z"})";
    const char* b = R"({"countryCode":"DZ","code":"16","name":"Alger","locales":{"fr":"Alger","ar":"الجزائر"},)"
                    R"("createdAt":"2024-01-01T00:00:00Z"})";
    EXPECT_EQ(parseModel<State>(a), parseModel<State>(b));
    EXPECT_EQ(parseModel<State>(a).hash(), parseModel<State>(b).hash());
    EXPECT_EQ(parseModel<State>(a).id(), "DZ-16");

    const auto country =
        parseModel<Country>(R"({"code":"DZ","name":"Algeria","phone":"+213","createdAt":"2024-01-01T00:00:00Z"})");
    EXPECT_EQ(country.toJson().dump(),
              R"({"code":"DZ","name":"Algeria","phone":"+213","metadata":{},"locales":null,)"
              R"("createdAt":"2024-01-01T00:00:00.000Z"})");
    EXPECT_THROW((void)parseModel<Country>(R"({"code":"DZ","name":"Algeria","createdAt":"2024-01-01T00:00:00Z"})"),
                 JsonReadError);
}

TEST(ReferenceTest, CurrencyNumbers)
{
    const auto read = [](const char* decimals, const char* rate) {
        return parseModel<Currency>(std::string(R"({"code":"DZD","name":"Dinar","decimals":)") + decimals
                                    + R"(,"rate":)" + rate + R"(,"createdAt":"2024-01-01T00:00:00Z"})");
    };
    EXPECT_EQ(read("2.0", "1").decimals, 2);
    EXPECT_EQ(read("2", "1").toJson()["rate"].dump(), "1");
    EXPECT_EQ(read("2", "134.5").toJson()["rate"].dump(), "134.5");
    EXPECT_THROW((void)read(R"("2")", "1"), JsonReadError);
    EXPECT_THROW((void)read("2", R"("1")"), JsonReadError);
    EXPECT_EQ(CurrencyUpdate{}.toJson().dump(), "{}");
}

}  // namespace selvo
