#include "selvo_deroruda/src/settings/store_settings/locale/locale_rules.h"

#include "selvo/core/model/update_body.h"

#include <gtest/gtest.h>

namespace selvo::ui::store_settings {
namespace {

std::vector<std::string> codes(const LanguageList& list)
{
    std::vector<std::string> out;
    for (const auto& language : list)
        out.push_back(language.code);
    return out;
}

const StoreLanguageConfig& offered(const char* code)
{
    for (const auto& language : offeredLanguages())
        if (language.code == code)
            return language;
    throw std::out_of_range(code);
}

TEST(LocaleRules, TheOfferedTableAndItsSearch)
{
    ASSERT_EQ(offeredLanguages().size(), 24u);
    std::vector<std::string> rtl;
    for (const auto& language : offeredLanguages())
        if (language.rtl)
            rtl.push_back(language.code);
    EXPECT_EQ(rtl, (std::vector<std::string>{"ar", "ur", "fa", "he"}));
    EXPECT_EQ(codes(languagesToOffer({offered("fr"), offered("ar")})).front(), "en");
    EXPECT_EQ(languagesToOffer({offered("fr")}).size(), 23u);
    EXPECT_TRUE(languagesToOffer(offeredLanguages()).empty());

    struct Case {
        const char* search;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"AR", {"ar"}},         {"ar", {"ar"}},       {"aR", {"ar"}},
        {"ind", {"hi", "id"}},  {"Deutsch", {"de"}},  {"deutsch", {"de"}},
        {"zzz", {}},            {"中文", {"zh"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(codes(matchingLanguages(offeredLanguages(), QString::fromUtf8(c.search))), c.found) << c.search;
    EXPECT_EQ(matchingLanguages(offeredLanguages(), QString()).size(), 24u);
}

TEST(LocaleRules, TheDefaultFollowsAddingAndRemoving)
{
    LanguageChoice choice = withLanguageAdded({}, offered("fr"));
    EXPECT_EQ(choice.defaultLanguage, "fr");
    choice = withLanguageAdded(choice, offered("ar"));
    EXPECT_EQ(choice.defaultLanguage, "fr");  // unchanged, appended at the end
    EXPECT_EQ(codes(choice.languages), (std::vector<std::string>{"fr", "ar"}));

    LanguageChoice three{{offered("ar"), offered("fr"), offered("en")}, "ar"};
    EXPECT_EQ(withLanguageRemoved(three, "ar").defaultLanguage, "fr");
    EXPECT_EQ(withLanguageRemoved(three, "en").defaultLanguage, "ar");
    EXPECT_EQ(withLanguageRemoved({{offered("ar")}, "ar"}, "ar"), (LanguageChoice{}));

    EXPECT_TRUE(canSaveLanguages({}));
    EXPECT_TRUE(canSaveLanguages(three));
    EXPECT_FALSE(canSaveLanguages({{offered("ar")}, std::nullopt}));
}

TEST(LocaleRules, TheUpdateCarriesEveryConfigsKey)
{
    const StoreUpdate update = languagesUpdate(std::nullopt, {{offered("fr")}, "fr"});
    EXPECT_EQ(toUpdateJson(update).dump(),
              R"({"configs":{"currencies":[],"selectedCurrency":null,"languages":[{"code":"fr","name":"French",)"
              R"("nativeName":"Français","rtl":false}],"defaultLanguage":"fr","countries":[],"selectedCountry":null,)"
              R"("customStatusMappings":[],"customStatusEnabled":false}})");
    StoreConfigs base;
    base.selectedCountry = "DZ";
    const StoreUpdate kept = languagesUpdate(base, {{offered("ar")}, "ar"});
    EXPECT_EQ(kept.configs->selectedCountry, "DZ");
}

TEST(LocaleRules, CustomLanguagesAreTrimmedAndCheckedAgainstTheList)
{
    const LanguageList working = {offered("ar")};
    const CustomLanguage de = customLanguage(QStringLiteral("  DE "), QStringLiteral(" German "),
                                             QStringLiteral("Deutsch"), false, working);
    ASSERT_TRUE(de.language);
    EXPECT_EQ(*de.language, (StoreLanguageConfig{"de", "German", "Deutsch", false}));
    EXPECT_EQ(customLanguage(QStringLiteral("AR"), QStringLiteral("x"), QStringLiteral("y"), true, working).error,
              CustomLanguageError::alreadyAdded);
    EXPECT_EQ(customLanguage(QStringLiteral("kab"), QStringLiteral("Kabyle"), QStringLiteral("  "), false, working).error,
              CustomLanguageError::emptyField);
    // An offered code not in the list yet may be taken with the merchant's own names.
    EXPECT_TRUE(customLanguage(QStringLiteral("fr"), QStringLiteral("Fr"), QStringLiteral("Fr"), true, working).language);
    // The code is data: "../x" is kept as typed text.
    EXPECT_EQ(customLanguage(QStringLiteral("../X"), QStringLiteral("a"), QStringLiteral("b"), false, working).language->code,
              "../x");
}

TEST(LocaleRules, FlagsOfCountryCodes)
{
    const QString white = QString::fromUcs4(U"\U0001F3F3\uFE0F");
    struct Case {
        const char* code;
        QString flag;
    };
    const Case cases[] = {
        {"dz", QString::fromUcs4(U"\U0001F1E9\U0001F1FF")},
        {"DZ", QString::fromUcs4(U"\U0001F1E9\U0001F1FF")},
        {"fr", QString::fromUcs4(U"\U0001F1EB\U0001F1F7")},
        {"1a", QString::fromUcs4(U"\U0001F1D6\U0001F1E6")},
        {"", white},
        {"d", white},
        {"dza", white},
    };
    for (const Case& c : cases)
        EXPECT_EQ(countryFlag(QString::fromLatin1(c.code)), c.flag) << c.code;
}

Currency currency(const char* code, std::optional<std::string> symbol, std::int64_t decimals, double rate)
{
    Currency c;
    c.code = code;
    c.name = std::string(code) + " name";
    c.symbol = std::move(symbol);
    c.decimals = decimals;
    c.rate = rate;
    return c;
}

Country country(const char* code, const char* name)
{
    Country c;
    c.code = code;
    c.name = name;
    return c;
}

TEST(LocaleRules, CodesFollowAddingAndRemoving)
{
    struct Case {
        CodeChoice before;
        const char* removed;
        CodeChoice after;
    };
    const Case cases[] = {
        {{{"A", "B", "C"}, "A"}, "A", {{"B", "C"}, "B"}},
        {{{"A", "B", "C"}, "A"}, "C", {{"A", "B"}, "A"}},
        {{{"A"}, "A"}, "A", {{}, std::nullopt}},
        {{{"A", "B"}, std::nullopt}, "B", {{"A"}, std::nullopt}},  // no default: none is made
    };
    for (const Case& c : cases)
        EXPECT_EQ(withCodeRemoved(c.before, c.removed), c.after) << c.removed;
    EXPECT_EQ(withCodeAdded({}, "FR"), (CodeChoice{{"FR"}, "FR"}));
    EXPECT_EQ(withCodeAdded({{"FR"}, "FR"}, "DZ"), (CodeChoice{{"FR", "DZ"}, "FR"}));
    EXPECT_EQ(withCodeAdded({{"FR"}, "FR"}, "FR"), (CodeChoice{{"FR"}, "FR"}));

    StoreConfigs configs;
    configs.currencies = List<StoreCurrencyConfig>({{"EUR", "€", 2, 1}, {"DZD", "DA", 2, 1}, {"EUR", "€", 2, 1}});
    configs.selectedCurrency = "DZD";
    EXPECT_EQ(currencyChoiceOf(configs), (CodeChoice{{"EUR", "DZD"}, "DZD"}));
    EXPECT_EQ(countryChoiceOf(std::nullopt), CodeChoice{});

    // Only codes of the reference list count for offering Delete.
    EXPECT_EQ(resolvedCount({"DZD", "XXX"}, {"DZD", "EUR"}), 1u);
    EXPECT_EQ(resolvedCount({"DZD", "EUR"}, {"DZD", "EUR"}), 2u);
}

// What was changed here laid over a set written elsewhere since it was taken.
TEST(LocaleRules, ChangesMadeHereLieOverWhatWasWrittenElsewhere)
{
    struct Case {
        const char* what;
        CodeChoice base, mine, theirs, merged;
    };
    const Case cases[] = {
        {"unchanged here: theirs as it is", {{"A", "B"}, "A"}, {{"A", "B"}, "A"}, {{"C", "B"}, "X"}, {{"C", "B"}, "X"}},
        {"added both sides", {{"A"}, "A"}, {{"A", "B"}, "A"}, {{"A", "C"}, "A"}, {{"A", "C", "B"}, "A"}},
        {"removed here, added there", {{"A", "B"}, "A"}, {{"A"}, "A"}, {{"A", "B", "C"}, "A"}, {{"A", "C"}, "A"}},
        {"the default set here removed there", {{"A", "B"}, "A"}, {{"A", "B"}, "B"}, {{"A", "C"}, "A"}, {{"A", "C"}, "A"}},
        {"default set here and there", {{"A", "B"}, "A"}, {{"A", "B"}, "B"}, {{"A", "B", "C"}, "C"}, {{"A", "B", "C"}, "B"}},
        {"added here twice over", {{"A"}, "A"}, {{"A", "B"}, "A"}, {{"A", "B"}, "A"}, {{"A", "B"}, "A"}},
        {"their default removed here", {{"A", "B"}, "A"}, {{"B"}, "B"}, {{"A", "B", "C"}, "C"}, {{"B", "C"}, "B"}},
        {"everything removed here", {{"A"}, "A"}, {{}, std::nullopt}, {{"A", "C"}, "A"}, {{"C"}, "C"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mergedChoice(c.base, c.mine, c.theirs), c.merged) << c.what;

    const LanguageChoice base{{offered("ar"), offered("fr")}, "ar"};
    const LanguageChoice mine = withLanguageAdded(withLanguageRemoved(base, "fr"), offered("de"));
    const LanguageChoice theirs{{offered("ar"), offered("fr"), offered("en")}, "en"};
    const LanguageChoice merged = mergedChoice(base, mine, theirs);
    EXPECT_EQ(codes(merged.languages), (std::vector<std::string>{"ar", "en", "de"}));
    EXPECT_EQ(merged.defaultLanguage, "en");
    EXPECT_EQ(mergedChoice(base, base, theirs), theirs);

    // A working copy follows its store; a save goes over the store as it is then.
    CodeChoice working;
    std::optional<CodeChoice> taken;
    followStore(working, taken, CodeChoice{{"A"}, "A"});
    EXPECT_EQ(working, (CodeChoice{{"A"}, "A"}));
    working = withCodeAdded(working, "B");
    followStore(working, taken, CodeChoice{{"A", "C"}, "A"});
    EXPECT_EQ(working, (CodeChoice{{"A", "C", "B"}, "A"}));
    EXPECT_EQ(choiceOver(working, taken, CodeChoice{{"C"}, "C"}), (CodeChoice{{"C", "B"}, "C"}));
}

TEST(LocaleRules, CurrenciesAreRebuiltFromTheReferenceList)
{
    const std::vector<Currency> reference = {currency("A", "a$", 2, 1.5), currency("B", std::nullopt, 3, 2),
                                             currency("C", "c", 0, 1)};
    // Reference order, the symbol falling back to the code, precision = decimals.
    const List<StoreCurrencyConfig> rebuilt = storeCurrencies(reference, {"B", "A", "Z"});
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_EQ(rebuilt[0], (StoreCurrencyConfig{"A", "a$", 2, 1.5}));
    EXPECT_EQ(rebuilt[1], (StoreCurrencyConfig{"B", "B", 3, 2}));

    struct Case {
        std::vector<std::string> selected;
        std::optional<std::string> defaultCode;
        std::optional<CurrencySaveError> error;
    };
    const Case cases[] = {
        {{"A"}, "A", std::nullopt},
        {{}, std::nullopt, CurrencySaveError::noCurrency},
        {{"Z"}, "Z", CurrencySaveError::noCurrency},  // nothing resolves: never an empty list
        {{"A"}, std::nullopt, CurrencySaveError::noDefault},
        {{"A", "Z"}, "Z", CurrencySaveError::noDefault},  // the default left out of the rebuilt list
    };
    for (const Case& c : cases)
        EXPECT_EQ(currencySaveError(storeCurrencies(reference, c.selected), c.defaultCode), c.error)
            << c.selected.size() << " " << c.defaultCode.value_or("-");

    StoreConfigs base;
    base.defaultLanguage = "ar";
    const StoreUpdate update = currenciesUpdate(base, rebuilt, "B");
    EXPECT_EQ(toUpdateJson(update)["configs"]["currencies"].dump(),
              R"([{"code":"A","symbol":"a$","precision":2,"rate":1.5},{"code":"B","symbol":"B","precision":3,"rate":2.0}])");
    EXPECT_EQ(update.configs->selectedCurrency, "B");
    EXPECT_EQ(update.configs->defaultLanguage, "ar");
}

TEST(LocaleRules, CountriesAreRebuiltInReferenceOrder)
{
    const std::vector<Country> reference = {country("DZ", "Algeria"), country("FR", "France")};
    const StoreUpdate update = countriesUpdate(std::nullopt, storeCountries(reference, {"FR", "DZ", "XX"}), "FR");
    EXPECT_EQ(toUpdateJson(update).dump(),
              R"({"configs":{"currencies":[],"selectedCurrency":null,"languages":[],"defaultLanguage":null,)"
              R"("countries":[{"code":"DZ","name":"Algeria","nativeName":"Algeria"},{"code":"FR","name":"France",)"
              R"("nativeName":"France"}],"selectedCountry":"FR","customStatusMappings":[],"customStatusEnabled":false}})");
    EXPECT_EQ(toUpdateJson(countriesUpdate(std::nullopt, {}, std::nullopt))["configs"]["selectedCountry"], nullptr);
    EXPECT_TRUE(canSaveCountries({}));
    EXPECT_FALSE(canSaveCountries({{"DZ"}, std::nullopt}));
}

}  // namespace
}  // namespace selvo::ui::store_settings
