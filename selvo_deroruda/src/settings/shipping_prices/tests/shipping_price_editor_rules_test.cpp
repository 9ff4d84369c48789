#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_editor_rules.h"

#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace selvo::ui::shipping_prices {
namespace {

TEST(ShippingPriceRates, TypedTextIsAPlainFiniteNumberOrNothing)
{
    struct Case {
        const char* text;
        const char* sent;  // the JSON written; "null" for none
    };
    const Case cases[] = {
        {"400", "400"},     {" 250.5 ", "250.5"}, {"-3", "-3"},      {"0", "0"},         {"7.", "7.0"},
        {".5", "0.5"},      {"", "null"},         {"   ", "null"},   {"abc", "null"},    {"nan", "null"},
        {"NaN", "null"},    {"inf", "null"},      {"-inf", "null"},  {"1e999", "null"},  {"1e5", "null"},
        {"12a", "null"},    {"1,5", "null"},      {"+5", "null"},    {"0x10", "null"},
        {"99999999999999999999", "1e+20"},
    };
    for (const Case& c : cases) {
        const auto rate = rateFromText(QString::fromLatin1(c.text));
        const std::string written = rate ? rate->toString() : "null";
        if (std::string(c.sent) == "1e+20")
            EXPECT_TRUE(rate && !rate->isWhole()) << c.text;
        else
            EXPECT_EQ(written, c.sent) << c.text;
    }
    EXPECT_EQ(rateText(Number(400)), QStringLiteral("400"));
    EXPECT_EQ(rateText(Number(1500.0)), QStringLiteral("1500.0"));
    EXPECT_EQ(rateText(Number(250.5)), QStringLiteral("250.5"));
    EXPECT_EQ(rateText(std::nullopt), QString());
}

TEST(ShippingPriceLogos, OnlyWebAddressesAreLoaded)
{
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"https://cdn.x.dz/logo.png", "https://cdn.x.dz/logo.png"},
        {" http://127.0.0.1:3333/a.png ", "http://127.0.0.1:3333/a.png"},
        {"file:///etc/passwd", ""}, {"javascript:alert(1)", ""}, {"ftp://x.dz/l.png", ""},
        {"logo.png", ""}, {"", ""}, {std::nullopt, ""}, {"https://", ""},
    };
    for (const auto& [stored, shown] : cases) {
        ShippingPrice price;
        price.logoUrl = stored;
        EXPECT_EQ(logoAddress(price).value_or(QString()), QString::fromLatin1(shown)) << stored.value_or("(none)");
    }
}

ShippingPrice storedPrice()
{
    return parseModel<ShippingPrice>(R"({"id":"sp-express","createdAt":"2026-01-01T00:00:00.000Z",
        "updatedAt":"2026-01-01T00:00:00.000Z","metadata":{},"name":"Express","logoUrl":"https://x.dz/l.png",
        "storeId":"s1","status":"draft","prices":{"DZ":{"16":{"home":600,"desk":450.5,"pickup":null}},"FR":{}}})");
}

TEST(ShippingPriceDraft, ReadChangedAndWrittenBack)
{
    const PriceDraft opened = draftFromPrice(storedPrice());
    PriceDraft draft = opened;
    ASSERT_EQ(draft.countries.size(), 2u);
    EXPECT_EQ(draft.countries[0].states[0], (DraftState{"16", "600", "450.5", ""}));
    draft = withCountry(draft, QStringLiteral("DZ"));  // held: ignored
    draft = withCountry(draft, QStringLiteral("TN"));
    draft = withStates(draft, QStringLiteral("DZ"), {QStringLiteral("16"), QStringLiteral("31"), QStringLiteral("31")});
    draft = withoutCountry(draft, QStringLiteral("FR"));
    draft.countries[0].states[1].home = QStringLiteral(" 400 ");
    draft.countries[0].states[1].desk = QStringLiteral("nan");
    const ShippingPriceUpdate update = updateBody(opened, draft, pricesOf(opened));
    // Left as loaded: not sent, so a rename, logo or status written elsewhere meanwhile stays.
    EXPECT_FALSE(update.name || update.logoUrl || update.status);
    PriceDraft renamed = opened;
    renamed.name = QStringLiteral("Express 24h");
    const ShippingPriceUpdate onlyName = updateBody(opened, renamed, pricesOf(opened));
    EXPECT_EQ(onlyName.name, "Express 24h");
    EXPECT_FALSE(onlyName.logoUrl || onlyName.status);
    Json written = Json::object();
    for (const auto& [country, states] : update.prices) {
        Json table = Json::object();
        for (const auto& [state, rates] : states)
            table = table.with(state, rates.toJson());
        written = written.with(country, table);
    }
    EXPECT_EQ(written.dump(),
              R"({"DZ":{"16":{"home":600,"desk":450.5,"pickup":null},"31":{"home":400,"desk":null,"pickup":null}},"TN":{}})");
    draft = withoutState(draft, QStringLiteral("DZ"), QStringLiteral("16"));
    EXPECT_EQ(countryOf(draft, QStringLiteral("DZ"))->states.size(), 1u);

    // A new price: published, no logo, the name as typed.
    PriceDraft fresh;
    fresh.name = QStringLiteral(" Standard ");
    fresh = withCountry(fresh, QStringLiteral("DZ"));
    EXPECT_EQ(createBody(fresh, "s1").toJson().dump(),
              R"({"id":null,"metadata":{},"name":" Standard ","logoUrl":null,"storeId":"s1","prices":{"DZ":{}},"status":"published"})");
}

// What the save tells before it sends: a rate or detail changed here that the
// price read at the save holds with another value; the base of the next save
// takes those values, so that save sends the ones typed here.
TEST(ShippingPriceDraft, AChangeOnBothSidesIsToldAndItsValueTakenAsTheBase)
{
    const auto draft = [](QString name, QString home, QString pickup) {
        return PriceDraft{.name = std::move(name), .countries = {{"DZ", {{"16", std::move(home), "400", std::move(pickup)}}}}};
    };
    const PriceDraft opened = draft("Express", "600", "");
    const struct {
        const char* what;
        PriceDraft mine;
        PriceDraft theirs;
        std::optional<PriceDraft> base;
    } cases[] = {
        {"other rates", draft("Express", "650", ""), draft("Express", "600", "300"), std::nullopt},
        {"one rate, other values", draft("Express", "650", ""), draft("Express", "700", "300"),
         draft("Express", "700", "")},
        {"one rate, one value written otherwise", draft("Express", "650", ""), draft("Express", "650.0", ""),
         std::nullopt},
        {"a rate cleared here, changed there", draft("Express", "", ""), draft("Express", "700", ""),
         draft("Express", "700", "")},
        {"the name", draft("Rapide", "600", ""), draft("Express 24h", "600", ""), draft("Express 24h", "600", "")},
        {"a state gone there", draft("Express", "650", ""), PriceDraft{.name = "Express"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toldBase(opened, c.mine, c.theirs), c.base) << c.what;
}

TEST(ShippingPriceStates, CodesOfOneNumberNameOneState)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"9", "09", true}, {"09", "9", true}, {"16", "16", true}, {"0", "00", true},
        {"1", "10", false}, {"9", "19", false}, {"", "0", false}, {"A9", "09", false}, {"IDF", "IDF", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sameStateCode(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same);
    }
    // A state held unpadded is not added again under its padded code.
    PriceDraft draft = withCountry({}, QStringLiteral("DZ"));
    draft = withStates(draft, QStringLiteral("DZ"), {QStringLiteral("9")});
    draft = withStates(draft, QStringLiteral("DZ"), {QStringLiteral("09"), QStringLiteral("16")});
    ASSERT_EQ(countryOf(draft, QStringLiteral("DZ"))->states.size(), 2u);
    EXPECT_EQ(countryOf(draft, QStringLiteral("DZ"))->states[0].code, QStringLiteral("9"));
}

TEST(ShippingPriceStatesSheet, SelectAllCountsOnlyTheListedStates)
{
    StatesSheet sheet;
    for (const char* code : {"01", "02", "03", "04"})
        sheet.available.push_back({QString::fromLatin1(code), QStringLiteral("Wilaya ") + QString::fromLatin1(code)});
    sheet.query = QStringLiteral("wilaya 0");
    sheet = toggledSelectAll(sheet);
    EXPECT_EQ(sheet.selected.size(), 4u);
    EXPECT_TRUE(allListedSelected(sheet));
    // Two hidden choices and two listed unchosen: not ticked, although the counts match.
    sheet.selected = {QStringLiteral("01"), QStringLiteral("02")};
    sheet.available.push_back({QStringLiteral("31"), QStringLiteral("Oran")});
    sheet.available.push_back({QStringLiteral("35"), QStringLiteral("Oum")});
    sheet.query = QStringLiteral("o");
    ASSERT_EQ(listedStates(sheet).size(), 2u);
    EXPECT_FALSE(allListedSelected(sheet));
    sheet = toggledSelectAll(sheet);  // exactly the listed ones; hidden choices dropped
    EXPECT_EQ(sheet.selected, (std::vector<QString>{QStringLiteral("31"), QStringLiteral("35")}));
    sheet = toggledSelectAll(sheet);
    EXPECT_TRUE(sheet.selected.empty());
    sheet.query = QStringLiteral("zzz");
    EXPECT_FALSE(allListedSelected(sheet));  // nothing listed
    sheet = toggledState(toggledState(sheet, QStringLiteral("04")), QStringLiteral("02"));
    EXPECT_EQ(sheet.selected, (std::vector<QString>{QStringLiteral("04"), QStringLiteral("02")}));
    sheet = toggledState(sheet, QStringLiteral("04"));
    EXPECT_EQ(sheet.selected, std::vector<QString>{QStringLiteral("02")});
}

}  // namespace
}  // namespace selvo::ui::shipping_prices
