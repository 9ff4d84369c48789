// The order security form: units, the fill, the checks and the two writes.
#include "selvo_deroruda/src/integrations/security/country_picker.h"
#include "selvo_deroruda/src/integrations/security/security_form.h"

#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>

namespace selvo::ui::security {
namespace {

SecurityIntegration read(const char* json)
{
    return modelFromJson<SecurityIntegration>(Json::parse(json));
}

TEST(SecurityForm, UnitsFollowTheStoredSeconds)
{
    const struct {
        std::int64_t seconds;
        DurationUnit unit;
    } cases[] = {{86400, DurationUnit::days},  {90000, DurationUnit::hours}, {90, DurationUnit::seconds},
                 {0, DurationUnit::hours},     {-5, DurationUnit::hours},    {300, DurationUnit::minutes},
                 {1209600, DurationUnit::days}, {45, DurationUnit::seconds}};
    for (const auto& c : cases)
        EXPECT_EQ(fromSeconds(c.seconds), c.unit) << c.seconds;
}

TEST(SecurityForm, AStoreWithoutRecordShowsTheDefaults)
{
    const SecurityForm form = hydrateForm(std::nullopt);
    EXPECT_FALSE(form.securityActive);
    const struct {
        CooldownRule rule;
        const char* text;
        DurationUnit unit;
    } cases[] = {{CooldownRule::ip, "1", DurationUnit::days},          {CooldownRule::phone, "3", DurationUnit::days},
                 {CooldownRule::ads, "7", DurationUnit::days},         {CooldownRule::fingerprint, "1", DurationUnit::hours},
                 {CooldownRule::doubleSend, "5", DurationUnit::minutes}, {CooldownRule::frontend, "1", DurationUnit::hours}};
    for (const auto& c : cases) {
        EXPECT_EQ(form.cooldown(c.rule).text, QString::fromLatin1(c.text));
        EXPECT_EQ(form.cooldown(c.rule).unit, c.unit);
        EXPECT_FALSE(form.cooldown(c.rule).active);
        EXPECT_EQ(form.cooldown(c.rule).treatment, SecurityTreatment::block);
    }
    EXPECT_EQ(form.minTimeText, QStringLiteral("10"));
    EXPECT_TRUE(form.countryCodes.empty());
    EXPECT_FALSE(form.countriesAllowMode);
}

TEST(SecurityForm, StoredValuesFillTheForm)
{
    const SecurityForm form = hydrateForm(read(R"({"active":true,"options":{
        "fingerprint":{"active":true,"ttl":7200},"ads":{"ttl":1209600,"treatment":"fake"},
        "doubleSend":{"ttl":45},"ip":{"ttl":600},"phone":{"ttl":0},
        "countries":{"active":true,"allowed":[" tn","fr"]},
        "sources":{"active":false,"blocked":["direct"]}}})"));
    EXPECT_TRUE(form.securityActive);
    EXPECT_EQ(form.cooldown(CooldownRule::fingerprint).text, QStringLiteral("2"));
    EXPECT_EQ(form.cooldown(CooldownRule::fingerprint).unit, DurationUnit::hours);
    EXPECT_EQ(form.cooldown(CooldownRule::ads).text, QStringLiteral("14"));
    EXPECT_EQ(form.cooldown(CooldownRule::ads).unit, DurationUnit::days);
    EXPECT_EQ(form.cooldown(CooldownRule::ads).treatment, SecurityTreatment::fake);
    EXPECT_EQ(form.cooldown(CooldownRule::doubleSend).text, QStringLiteral("45"));
    EXPECT_EQ(form.cooldown(CooldownRule::doubleSend).unit, DurationUnit::seconds);
    EXPECT_EQ(form.cooldown(CooldownRule::ip).text, QStringLiteral("10"));
    EXPECT_EQ(form.cooldown(CooldownRule::ip).unit, DurationUnit::minutes);
    EXPECT_EQ(form.cooldown(CooldownRule::phone).text, QStringLiteral("0"));
    EXPECT_TRUE(form.countriesAllowMode);
    EXPECT_EQ(form.countryCodes, (std::vector<QString>{QStringLiteral("FR"), QStringLiteral("TN")}));
    EXPECT_TRUE(form.sourcesActive);  // a stored list switches the rule on
    EXPECT_TRUE(form.sourcesBlockDirect);
}

TEST(SecurityForm, ChecksRunOnlyWhenEnforcedAndRefuseWrappingCooldowns)
{
    const struct {
        const char* text;
        DurationUnit unit;
        bool enforced;
        std::optional<DurationProblem> cooldown;
        std::optional<DurationProblem> minTime;
    } cases[] = {
        {"", DurationUnit::hours, true, DurationProblem::empty, DurationProblem::empty},
        {"  ", DurationUnit::hours, true, DurationProblem::empty, DurationProblem::empty},
        {"0", DurationUnit::hours, true, DurationProblem::notPositive, std::nullopt},
        {"5", DurationUnit::days, true, std::nullopt, std::nullopt},
        {"24855", DurationUnit::days, true, std::nullopt, std::nullopt},   // 2147472000 s
        {"24856", DurationUnit::days, true, DurationProblem::tooLong, std::nullopt},
        {"2147483648", DurationUnit::seconds, true, DurationProblem::tooLong, DurationProblem::tooLong},
        {"999999999999", DurationUnit::days, true, DurationProblem::tooLong, DurationProblem::tooLong},
        {"99999999999999999999999", DurationUnit::days, true, DurationProblem::tooLong, DurationProblem::tooLong},
        {"", DurationUnit::hours, false, std::nullopt, std::nullopt},
        {"999999999999", DurationUnit::days, false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkCooldown(QString::fromLatin1(c.text), c.unit, c.enforced), c.cooldown) << c.text;
        EXPECT_EQ(checkMinTime(QString::fromLatin1(c.text), c.enforced), c.minTime) << c.text;
    }
    EXPECT_EQ(durationInSeconds(QStringLiteral(" 24 "), DurationUnit::days), 24 * 86400);
    EXPECT_EQ(durationInSeconds(QStringLiteral("5"), DurationUnit::minutes), 300);
    EXPECT_EQ(durationInSeconds(QStringLiteral("999999999999"), DurationUnit::days), std::nullopt);
}

TEST(SecurityForm, TheProtectionWriteBuildsEveryRule)
{
    SecurityForm form = hydrateForm(std::nullopt);
    form.securityActive = true;
    form.cooldown(CooldownRule::phone) = {true, QStringLiteral("6"), DurationUnit::hours, SecurityTreatment::warning};
    form.cooldown(CooldownRule::ads) = {true, QStringLiteral("14"), DurationUnit::days, SecurityTreatment::block};
    form.cooldown(CooldownRule::fingerprint).text.clear();  // off and empty: the default
    form.cooldown(CooldownRule::ip).text = QStringLiteral("0");
    form.minTimeActive = true;
    form.minTimeText = QStringLiteral("5");
    form.countriesActive = true;
    form.countriesAllowMode = true;
    form.countryCodes = {QStringLiteral("FR"), QStringLiteral("TN")};
    form.sourcesActive = true;
    form.sourcesOnlyAds = true;
    form.sourcesTreatment = SecurityTreatment::fake;
    const Json written = optionsFromForm(form).toJson();
    EXPECT_EQ(written["phone"].dump(), R"({"active":true,"ttl":21600,"treatment":"warning"})");
    EXPECT_EQ(written["ads"]["ttl"].dump(), "1209600");
    EXPECT_EQ(written["fingerprint"]["ttl"].dump(), "3600");
    EXPECT_EQ(written["ip"]["ttl"].dump(), "86400");
    EXPECT_EQ(written["minTimeInPage"]["duration"].dump(), "5");
    EXPECT_EQ(written["countries"].dump(), R"({"active":true,"treatment":"block","allowed":["FR","TN"],"blocked":[]})");
    EXPECT_EQ(written["sources"].dump(), R"({"active":true,"treatment":"fake","allowed":["ads"],"blocked":[]})");

    // A source rule on with neither choice is stored off; block mode sends the block list.
    form.sourcesOnlyAds = false;
    form.countriesAllowMode = false;
    form.minTimeText.clear();
    const Json again = optionsFromForm(form).toJson();
    EXPECT_EQ(again["sources"].dump(), R"({"active":false,"treatment":"fake","allowed":null,"blocked":[]})");
    EXPECT_EQ(again["countries"]["blocked"].dump(), R"(["FR","TN"])");
    EXPECT_TRUE(again["countries"]["allowed"].isNull());
    EXPECT_EQ(again["minTimeInPage"]["duration"].dump(), "10");
}

TEST(SecurityForm, WritesKeepWhatTheFreshestRecordHolds)
{
    StoreIntegrations none;
    applySecurityToggle(none, true);
    EXPECT_EQ(none.security->toJson().dump(), R"({"active":true,"options":null,"metadata":{}})");

    StoreIntegrations stored;
    stored.security = read(R"({"active":false,"options":{"ip":{"active":true,"ttl":60}},"metadata":{"by":"mate"}})");
    applySecurityToggle(stored, true);
    EXPECT_EQ(stored.security->toJson()["options"]["ip"]["ttl"].dump(), "60");
    EXPECT_EQ(stored.security->toJson()["metadata"].dump(), R"({"by":"mate"})");

    SecurityOptions options;
    options.ip = SecurityOption{.active = false, .ttl = 3600};
    applySecurityOptions(stored, {}, options, false);
    EXPECT_TRUE(stored.security->active);  // as stored, not the form's
    EXPECT_EQ(stored.security->toJson()["metadata"].dump(), R"({"by":"mate"})");
    EXPECT_EQ(stored.security->options->ip->ttl, 3600);
}

// The IP rule as the form opened on it (60 s), changed here, elsewhere, or both.
TEST(SecurityForm, ARuleChangedHereAndElsewhereToAnotherValueKeepsTheirsAndIsNamed)
{
    const auto ip = [](std::int64_t ttl) { return SecurityOption{.active = true, .ttl = ttl}; };
    const struct {
        const char* what;
        std::int64_t mine, theirs;
        bool overTheirs;
        std::int64_t sent;
        std::set<std::string> named;
    } cases[] = {
        {"here only", 120, 60, false, 120, {}},
        {"elsewhere only", 60, 180, false, 180, {}},
        {"both alike", 120, 120, false, 120, {}},
        {"both otherwise", 120, 180, false, 180, {"ip"}},
        {"both otherwise, told", 120, 180, true, 120, {}},
    };
    SecurityOptions opened;
    opened.ip = ip(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StoreIntegrations record;
        record.security = SecurityIntegration{.active = true, .options = opened};
        record.security->options->ip = ip(c.theirs);
        SecurityOptions mine = opened;
        mine.ip = ip(c.mine);
        EXPECT_EQ(applySecurityOptions(record, {opened, opened}, mine, true, c.overTheirs), c.named);
        EXPECT_EQ(record.security->options->ip->ttl, c.sent);
    }
    // The record read again while the IP rule is changed here: that rule keeps the base it was changed from.
    SecurityOptions fresh = opened;
    fresh.ip = ip(180);
    fresh.phone = ip(7);
    SecurityOptions mine = opened;
    mine.ip = ip(120);
    const SecurityRulesBase base = rebasedRules({opened, opened}, mine, {fresh, fresh});
    EXPECT_EQ(base.stored->ip, ip(60));
    EXPECT_EQ(base.shown.ip, ip(60));
    EXPECT_EQ(base.stored->phone, ip(7));
}

TEST(SecurityForm, ThePickerSearchesNamesAndCodes)
{
    const std::vector<Country> countries = sortedCountries({{.code = "TN", .name = "Tunisia"},
                                                            {.code = "dz", .name = "algeria"},
                                                            {.code = "AT", .name = "Austria"},
                                                            {.code = "GB", .name = "United Kingdom"}});
    EXPECT_EQ(countries.front().code, "dz");  // by lower-case name
    QStringList found;
    for (const Country& country : countries)
        if (countryMatches(country, QStringLiteral(" tn ")))
            found << QString::fromStdString(country.code);
    EXPECT_EQ(found, QStringList({QStringLiteral("TN")}));
    found.clear();
    for (const Country& country : countries)
        if (countryMatches(country, QStringLiteral("Ia")))
            found << QString::fromStdString(country.code);
    EXPECT_EQ(found, QStringList({QStringLiteral("dz"), QStringLiteral("AT"), QStringLiteral("TN")}));
    EXPECT_TRUE(countryMatches(countries.back(), QStringLiteral("  ")));
}

}  // namespace
}  // namespace selvo::ui::security
