#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"

#include "selvo/core/model/parse.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

namespace selvo::ui::store_settings {
namespace {

Store storeFrom(const std::string& extra)
{
    return parseModel<Store>(R"({"id":"s1","name":"Shop","slug":"shop","userId":"u1","createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-01-01T00:00:00Z")" + extra + "}");
}

using Countries = std::vector<StoreCountryConfig>;
const StoreCountryConfig kDz{"dz", "Algeria", "الجزائر"};
const StoreCountryConfig kFr{"fr", "France", "France"};

Store storeWith(std::optional<std::string> addressCountry, std::optional<std::string> selected,
                std::optional<Countries> countries)
{
    Store store = storeFrom("");
    if (addressCountry)
        store.address = EmbaddedAddress{.country = addressCountry};
    if (countries) {
        StoreConfigs configs;
        configs.countries = List<StoreCountryConfig>(*countries);
        configs.selectedCountry = std::move(selected);
        store.configs = configs;
    }
    return store;
}

// An address saved from the dialog over the store's newer one.
TEST(IdentityRules, AddressOverTheStoresNewerAddress)
{
    const EmbaddedAddress opened{.city = "Alger", .state = "16", .country = "DZ", .street = " 12 rue A "};
    const EmbaddedAddress theirs{.city = "Oran", .state = "31", .country = "DZ", .street = "12 rue A", .zip = "31000"};
    const auto with = [](EmbaddedAddress address, auto change) {
        change(address);
        return address;
    };
    // The dialog's answer of `opened` untouched: trimmed, absent texts as "".
    const EmbaddedAddress same{.city = "Alger", .state = "16", .country = "DZ", .street = "12 rue A", .zip = ""};
    struct Case {
        const char* what;
        std::optional<EmbaddedAddress> opened;
        EmbaddedAddress chosen;
        std::optional<EmbaddedAddress> stored;
        EmbaddedAddress sent;
    };
    const Case cases[] = {
        {"nothing changed: as stored", opened, same, theirs, theirs},
        {"the street changed here", opened, with(same, [](auto& a) { a.street = "5 rue B"; }), theirs,
         with(theirs, [](auto& a) { a.street = "5 rue B"; })},
        {"the zip typed here", opened, with(same, [](auto& a) { a.zip = "16000"; }), theirs,
         with(theirs, [](auto& a) { a.zip = "16000"; })},
        {"the city goes with its state and country", opened, with(same, [](auto& a) { a.city = "Blida"; }), theirs,
         with(theirs, [](auto& a) {
             a.city = "Blida";
             a.state = "16";
         })},
        {"no address when opened", std::nullopt, same, theirs, same},
        {"none stored", opened, same, std::nullopt, same},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addressOver(c.opened, c.chosen, c.stored), c.sent) << c.what;
}

TEST(IdentityRules, CountryNameOfTheLocationRow)
{
    struct Case {
        const char* what;
        Store store;
        QString name;
    };
    const Case cases[] = {
        {"address country", storeWith("fr", {}, Countries{kDz, kFr}), "France"},
        {"selected country", storeWith({}, "fr", Countries{kDz, kFr}), "France"},
        {"address before selected", storeWith("dz", "fr", Countries{kDz, kFr}), "الجزائر"},
        {"dz by default", storeWith({}, {}, Countries{kFr, kDz}), "الجزائر"},
        {"no match: the first", storeWith("ma", {}, Countries{kFr, kDz}), "France"},
        {"case counts", storeWith("DZ", {}, Countries{kFr, kDz}), "France"},
        {"no configured countries", storeWith("fr", "fr", Countries{}), "Algérie"},
        {"no configs", storeWith("fr", {}, std::nullopt), "Algérie"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsCountryName(c.store, QStringLiteral("Algérie")), c.name) << c.what;
}

TEST(IdentityRules, TheAddressDialogKeepsWhatItDoesNotEdit)
{
    const StoreCountryConfig upperDz{"DZ", "Algeria", "الجزائر"};
    const Store store = storeWith({}, "DZ", Countries{kFr, upperDz});
    // No address: the selected country preselected, every text empty.
    AddressDraft fresh = addressDraft(std::nullopt, &store);
    EXPECT_FALSE(fresh.editing);
    EXPECT_EQ(fresh.selected, 1u);
    EXPECT_EQ(confirmedAddress(fresh),
              (EmbaddedAddress{.city = "", .state = "", .country = "DZ", .street = "", .zip = ""}));

    // An address: texts trimmed, a missing city as "", location and metadata kept.
    const EmbaddedAddress address = parseModel<EmbaddedAddress>(
        R"({"state":" 16 ","country":"dz","street":"  Rue Didouche ","zip":"16000 ",)"
        R"("location":{"geohash":"snd","lat":36.75,"long":3.05},"metadata":{"id":"a1","k":[1]}})");
    AddressDraft edit = addressDraft(address, &store);
    EXPECT_TRUE(edit.editing);
    EXPECT_EQ(edit.selected, 0u);  // "dz" is not "DZ": the first entry shows
    const EmbaddedAddress kept = confirmedAddress(edit);
    EXPECT_EQ(kept.city, "");
    EXPECT_EQ(kept.state, "16");
    EXPECT_EQ(kept.street, "Rue Didouche");
    EXPECT_EQ(kept.zip, "16000");
    EXPECT_EQ(kept.country, "dz");  // its own code unless one is picked
    EXPECT_EQ(kept.location, address.location);
    EXPECT_EQ(kept.metadata, address.metadata);
    edit.pick(1);
    EXPECT_EQ(confirmedAddress(edit).country, "DZ");

    // No configured country: nothing to pick, the address's own code comes back.
    const Store bare = storeFrom("");
    AddressDraft none = addressDraft(address, &bare);
    EXPECT_TRUE(none.countries.empty());
    EXPECT_EQ(none.selected, std::nullopt);
    none.pick(0);
    EXPECT_EQ(confirmedAddress(none).country, "dz");
    EXPECT_EQ(confirmedAddress(addressDraft(std::nullopt, nullptr)).country, "dz");
    // Its field then names that country.
    const std::pair<const char*, const char*> labels[] = {{"dz", "Algérie"}, {"DZ", "Algérie"}, {"FR", "FR"}};
    for (const auto& [code, label] : labels) {
        AddressDraft draft = none;
        draft.country = QString::fromLatin1(code);
        EXPECT_EQ(unconfiguredCountryLabel(draft, QStringLiteral("Algérie")), QString::fromUtf8(label)) << code;
    }
}

TEST(IdentityRules, TheDomainOpensOnlyForANameTheRuleAccepts)
{
    struct Case {
        std::string domain;
        std::optional<QString> url;
    };
    const Case cases[] = {
        {R"(,"domain":{"name":"shop.example.com"})", QStringLiteral("https://shop.example.com")},
        {R"(,"domain":{"name":"xn--mgbaam7a8h.dz"})", QStringLiteral("https://xn--mgbaam7a8h.dz")},
        {R"(,"domain":{"name":""})", std::nullopt},
        {R"(,"domain":{"name":"evil.com/@x"})", std::nullopt},
        {R"(,"domain":{"name":"a b.com"})", std::nullopt},
        {R"(,"domain":{"name":"Shop.com"})", std::nullopt},  // the rule is case-sensitive
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> url = customDomainUrl(storeFrom(c.domain));
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, c.url) << c.domain;
    }
}

TEST(IdentityRules, TheStoreQrCodeCarriesTheTransferPayload)
{
    EXPECT_EQ(storeQrCodeData("s1"), QStringLiteral(R"({"version":1,"type":"store","data":"s1"})"));
}

}  // namespace
}  // namespace selvo::ui::store_settings
